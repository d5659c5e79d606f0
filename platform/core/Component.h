#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class Collider;
class Engine;
class GameObject;
class OperationTable;
class Transform;
namespace detail {
class ComponentCasts;
}

/// The lifecycle hooks, one bit each in a component's hook mask.
enum class Hook : std::uint8_t {
  Awake,
  OnEnable,
  OnDisable,
  Start,
  Update,
  FixedUpdate,
  LateUpdate,
  OnTriggerEnter,
  OnTriggerStay,
  OnTriggerExit,
  OnDestroy,
  Count
};

/// The tags of other objects whose trigger events a component's hooks act on (Component::TriggerTags).
class TagFilter {
 public:
  /// The tags, compared exactly.
  TagFilter(std::initializer_list<std::string_view> tags) : tags_(tags.begin(), tags.end()) {}
  /// Whether a tag is one of them.
  bool Accepts(std::string_view tag) const {
    for (const std::string& t : tags_)
      if (t == tag) return true;
    return false;
  }
  /// The tags, as given.
  const std::vector<std::string>& Tags() const { return tags_; }

 private:
  std::vector<std::string> tags_;
};

/// Base of every component. The lifecycle, once for all:
///  - Awake: once, when the object is first active in the hierarchy (at creation if it is active;
///    after the whole scene is built when loading a scene). Runs even if the component is disabled.
///  - OnEnable: each time the component becomes active and enabled (right after Awake the first time).
///  - OnDisable: each time it stops being active and enabled, and before OnDestroy on removal.
///  - Start: once, before the first FixedUpdate / Update / LateUpdate, when first active and enabled.
///  - FixedUpdate: every fixed step; Update: every frame; LateUpdate: every frame after animation.
///  - OnTriggerEnter / Stay / Exit: after each physics step, with the other collider; only for other
///    objects whose tag TriggerTags accepts (all when it is null).
///  - OnDestroy: on removal, if Awake ran.
/// An inactive object or a disabled component receives none of these but OnDisable/OnDestroy.
/// Hooks are public so the engine can tell at registration which ones a type overrides.
class Component : public Object {
 public:
  /// Set by the engine when the component is added; never null afterwards.
  GameObject* gameObject = nullptr;
  /// The transform of gameObject.
  Transform* transform = nullptr;
  /// The engine that runs this component.
  Engine* engine = nullptr;

  ~Component() override = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnDestroy() {}

  /// The tags of the other collider's object that this type's trigger hooks act on; null (the default)
  /// for every tag. A trigger event whose other object's tag is not in it is not delivered, and a pair
  /// of colliders that no component on either side wants is not tracked at all. Return one filter of
  /// static storage per type, the same for the component's whole life, and declare one only when the
  /// handlers provably ignore every other tag.
  virtual const TagFilter* TriggerTags() const { return nullptr; }

  /// Operations that animation events and UI controls may call by name (none by default).
  virtual const OperationTable* Operations() const { return nullptr; }

  /// The component's own enabled flag.
  bool IsEnabled() const { return enabled_; }
  /// Enables or disables the component, running OnEnable / OnDisable when that changes its state.
  void SetEnabled(bool value);
  /// True when the component is enabled and its object is active in the hierarchy.
  bool IsActiveAndEnabled() const { return live_; }
  /// Whether Start has run.
  bool HasStarted() const { return started_; }
  /// Whether removal has been requested or is under way.
  bool IsDestroying() const { return destroying_; }
  /// Whether the component overrides a hook.
  bool Overrides(Hook h) const { return (hooks_ & (1u << static_cast<unsigned>(h))) != 0; }

  /// Component of type T on the same object (or null).
  template <class T>
  T* GetComponent() const;

 protected:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;

 private:
  friend class Engine;
  friend class GameObject;
  friend class detail::ComponentCasts;

  using CloneFn = Component* (*)(const Component&);

  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool startQueued_ = false;
  std::uint16_t hooks_ = 0;
  int routines_ = 0;
  CloneFn clone_ = nullptr;
  // The component's own type (detail::ComponentTypeSlot), for the engine's kept casts.
  std::uint32_t typeSlot_ = 0;
};

/// Game scripts derive from Behaviour; it is the component with an enabled flag.
using Behaviour = Component;

namespace detail {

template <class T>
constexpr std::uint16_t HookMaskOf() {
  std::uint16_t m = 0;
  auto bit = [](Hook h) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(h)); };
  // A member pointer still typed on Component means T did not override that hook.
  if constexpr (!std::is_same_v<decltype(&T::Awake), void (Component::*)()>) m |= bit(Hook::Awake);
  if constexpr (!std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>) m |= bit(Hook::OnEnable);
  if constexpr (!std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>) m |= bit(Hook::OnDisable);
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= bit(Hook::Start);
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= bit(Hook::Update);
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= bit(Hook::FixedUpdate);
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= bit(Hook::LateUpdate);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>)
    m |= bit(Hook::OnTriggerEnter);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>)
    m |= bit(Hook::OnTriggerStay);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>)
    m |= bit(Hook::OnTriggerExit);
  if constexpr (!std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()>) m |= bit(Hook::OnDestroy);
  return m;
}

}  // namespace detail

}  // namespace platform
