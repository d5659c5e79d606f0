#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace platform {

/// A scene object: name, tag, layer, active flag, transform and components.
class GameObject : public Object {
 public:
  std::string name;

  Transform transform;
  /// The engine that owns this object.
  Engine* engine = nullptr;

  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  /// The object's own active flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// Active and every parent active (templates never are).
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object, running OnEnable / OnDisable down the hierarchy.
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  /// The layer (0-31, see Layers).
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  /// True for template objects kept outside the scene (copied, never run).
  bool IsTemplate() const { return template_; }
  /// True once removal is under way or requested.
  bool IsDestroying() const { return destroying_; }

  /// Adds a component; on an active live object it is awoken and enabled at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  /// First component of type T on this object, or null.
  template <class T>
  T* GetComponent() const;
  /// Every component of type T on this object.
  template <class T>
  std::vector<T*> GetComponents() const;
  /// First T on this object or its parents (only active objects unless includeInactive).
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  /// First T on this object or its descendants, depth first (only active objects unless includeInactive).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  /// Every T on this object and its descendants, depth first.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  /// Whether any component ever added here overrides the hook (removal does not clear it).
  bool AnyOverrides(Hook h) const { return (hookUnion_ & (1u << static_cast<unsigned>(h))) != 0; }

  /// Called by the transform when the parent changes.
  void ParentChanged();

  /// Makes this object's changes of shape and state advance the engine's watched versions
  /// (Engine::WatchedShapeVersion); the mark stays for the object's life.
  void WatchTree() { treeWatched_ = true; }
  bool TreeWatched() const { return treeWatched_; }
  /// Engine::WatchedStateVersion as of this watched object's last change of state (0 before any).
  std::uint64_t WatchedStateStamp() const { return watchedStateStamp_; }

 private:
  friend class Engine;
  GameObject() = default;
  void Attach(Component* c, std::uint16_t hooks, Component::CloneFn clone);
  // A component was added or removed: what listens on the object may differ.
  void ComponentsChanged();

  template <class T, class F>
  void VisitDown(bool includeInactive, F&& f) const;

  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  std::uint16_t hookUnion_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool template_ = false;
  bool destroying_ = false;
  bool keepOnLoad_ = false;
  bool treeWatched_ = false;
  std::uint64_t watchedStateStamp_ = 0;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  T* c = new T(std::forward<Args>(args)...);
  Component::CloneFn clone = nullptr;
  if constexpr (std::is_copy_constructible_v<T>) {
    clone = [](const Component& src) -> Component* { return new T(static_cast<const T&>(src)); };
  }
  Attach(c, detail::HookMaskOf<T>(), clone);
  return c;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = &transform; t; t = t->Parent()) {
    const GameObject* go = t->gameObject;
    if (!includeInactive && !go->activeInHierarchy_) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T, class F>
void GameObject::VisitDown(bool includeInactive, F&& f) const {
  if (!includeInactive && !activeInHierarchy_) return;
  if (!f(this)) return;
  for (const Transform* child : transform.Children()) child->gameObject->VisitDown<T>(includeInactive, f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitDown<T>(includeInactive, [&](const GameObject* go) {
    if (!found) found = go->GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitDown<T>(includeInactive, [&](const GameObject* go) {
    for (T* c : go->GetComponents<T>()) out.push_back(c);
    return true;
  });
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject->GetComponent<T>();
}

}  // namespace platform
