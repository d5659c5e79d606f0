#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Log;

/// The operations of a component type that animation events and UI controls may call by name.
class OperationTable {
 public:
  using Fn = std::function<void(Component&)>;

  /// Builds the table of a type from (name, member function) pairs.
  template <class T>
  static OperationTable Of(std::initializer_list<std::pair<const char*, void (T::*)()>> ops) {
    OperationTable t;
    for (const auto& [name, method] : ops) {
      auto m = method;
      t.entries_.push_back({name, [m](Component& c) { (static_cast<T&>(c).*m)(); }});
    }
    return t;
  }
  /// Adds the entries of a base type's table.
  OperationTable& Inherit(const OperationTable& base) {
    for (const auto& e : base.entries_) entries_.push_back(e);
    return *this;
  }
  /// The operation of that name, or null.
  const Fn* Find(std::string_view name) const {
    for (const auto& e : entries_)
      if (e.name == name) return &e.fn;
    return nullptr;
  }
  /// Names in the table, for error messages and checks.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
  }

 private:
  struct Entry {
    std::string name;
    Fn fn;
  };
  std::vector<Entry> entries_;
};

/// A named operation bound to one component: what a button's click or an event slot holds.
struct BoundOperation {
  Ref<Component> target;
  std::string name;

  /// Runs the operation if the target still exists; returns whether it ran.
  bool Invoke() const;
  /// Whether the target exists and has an operation of that name.
  bool Valid() const;
};

/// Binds target's operation by name; an unknown name is logged as an error and gives an empty binding.
BoundOperation BindOperation(Component* target, std::string_view name, Log& log);

/// Calls the named operation on every component of the object that has one (animation events);
/// returns how many ran.
int SendOperation(GameObject& object, std::string_view name);

}  // namespace platform
