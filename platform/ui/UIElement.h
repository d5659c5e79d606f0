#pragma once
#include <cstdint>

#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace platform {

class UISystem;

/// Base of the UI components the UI system looks for while it lays out and hit-tests, so one cast
/// per component tells what it is.
class UIElement : public Component {
 public:
  enum Role : std::uint8_t { kRect = 1, kGraphic = 2, kReceiver = 4 };
  /// Which of the roles this component plays.
  virtual std::uint8_t Roles() const = 0;

 protected:
  UIElement() = default;
  // A copy is not yet part of any kept layout.
  UIElement(const UIElement& o) : Component(o) {}
  /// Tells the engine's UI system that a value its kept layout reads changed: a rectangle's
  /// placement (kRect) or whether a graphic takes hits (kGraphic).
  void LayoutChanged(Role what) {
    if (keptNode_ >= 0) TellLayout(what);
  }

 private:
  friend class UISystem;
  void TellLayout(Role what);
  // The element's node in the engine's UI system's kept layout, -1 when not kept there.
  std::int32_t keptNode_ = -1;
};

/// The first component of type T on an object, for a final T: a type comparison per component
/// instead of a cast (the UI looks up rectangles and canvases up the tree many times a frame).
template <class T>
T* ExactComponent(const GameObject& go) {
  static_assert(std::is_final_v<T>, "only a final type is matched exactly");
  for (const auto& c : go.Components()) {
    const Component& each = *c;
    if (typeid(each) == typeid(T)) return static_cast<T*>(c.get());
  }
  return nullptr;
}

}  // namespace platform
