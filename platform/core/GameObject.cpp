#include "platform/core/GameObject.h"

#include <utility>

#include "platform/core/Engine.h"

namespace platform {

GameObject::~GameObject() {
  // Components go before the object so their references to it stay valid while they die.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  engine->RefreshActivity(this);
}

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  tag_ = std::move(tag);
  transform.NotifyWatchers(ObjectWatcher::Listeners);
  if (engine) ++engine->objectsVersion_;
}

void GameObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  transform.NotifyWatchers(ObjectWatcher::Values);
}

void GameObject::ComponentsChanged() {
  transform.NotifyWatchers(ObjectWatcher::Listeners);
  if (engine) engine->WatchedShapeChanged(this);
}

void GameObject::ParentChanged() {
  if (!engine) return;
  // The old parent's children changed too: a watcher that keeps a tree watches every object it saw
  // in it, so the old parent mattered to it only if this object is watched as well.
  engine->WatchedShapeChanged(this);
  if (const Transform* p = transform.Parent()) engine->WatchedShapeChanged(p->gameObject);
  engine->RefreshActivity(this);
}

void GameObject::Attach(Component* c, std::uint16_t hooks, Component::CloneFn clone) {
  c->gameObject = this;
  c->transform = &transform;
  c->engine = engine;
  c->hooks_ = hooks;
  hookUnion_ |= hooks;
  c->clone_ = clone;
  components_.emplace_back(c);
  ComponentsChanged();
  engine->ComponentAttached(c);
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (engine) engine->ComponentEnabledChanged(this);
}

}  // namespace platform
