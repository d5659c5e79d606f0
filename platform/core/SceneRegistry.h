#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

/// Scene builders by scene name.
class SceneRegistry {
 public:
  using Builder = std::function<void(Engine&)>;

  /// Registers (or replaces) the builder of a scene.
  void Register(std::string name, Builder build) {
    for (auto& e : entries_)
      if (e.name == name) {
        e.build = std::move(build);
        return;
      }
    entries_.push_back({std::move(name), std::move(build)});
  }
  /// The builder of a scene, or null.
  const Builder* Find(std::string_view name) const {
    for (const auto& e : entries_)
      if (e.name == name) return &e.build;
    return nullptr;
  }
  /// Registered names in registration order.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
  }

 private:
  struct Entry {
    std::string name;
    Builder build;
  };
  std::vector<Entry> entries_;
};

}  // namespace platform
