#pragma once
#include "platform/core/Component.h"

namespace platform {

class Engine;
class GameObject;

/// The scene's UI event system. While one is active and enabled, touches and mouse clicks reach the
/// UI; deactivating its object (or disabling it) stops pointer events, and the presses it was
/// tracking are forgotten without any event.
class EventSystem : public Component {
 public:
  /// Route the mouse as pointer -1 (left), -2 (right), -3 (middle) in frames without touches.
  bool routeMouse = true;

  void OnEnable() override;
  void OnDisable() override;

  /// The live event system of the engine, or null.
  static EventSystem* Current(Engine& engine);
  /// Delivers a fresh pointer-up, then a pointer-exit, to every active receiver on root and below it,
  /// and drops any press or hover the system tracks there, so nothing stays held.
  void ReleaseAllUnder(GameObject* root);
  /// Whether the pointer (finger id, or -1 for the mouse) is over a UI element that takes hits.
  bool IsPointerOverGameObject(int pointerId = -1) const;
};

}  // namespace platform
