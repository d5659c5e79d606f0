#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {

/// GameObject::GetComponent<T> of one object, asked again and again: the T found stays the first
/// one while it lives on that object (components are added at the end), so it is looked for again
/// only once it is gone, or for another object, or while there is none.
template <class T>
class KeptComponent {
 public:
  T* Of(const GameObject& go) {
    if (T* t = kept_.get(); t && t->gameObject == &go) return t;
    T* found = go.GetComponent<T>();
    kept_ = Ref<T>(found);
    return found;
  }

 private:
  Ref<T> kept_;
};

}  // namespace platform
