#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

/// GameObject::GetComponent<T> of one object, asked for every frame: the T found stays the first
/// one while it lives on that object (components are added at the end), so it is looked for again
/// only once it is gone, or for another object, or while there is none.
template <class T>
class KeptComponent {
 public:
  T* Of(const platform::GameObject& go) {
    if (T* t = kept_.get(); t && t->gameObject == &go) return t;
    T* found = go.GetComponent<T>();
    kept_ = platform::Ref<T>(found);
    return found;
  }

 private:
  platform::Ref<T> kept_;
};
