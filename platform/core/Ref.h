#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/core/Object.h"

namespace platform {

namespace detail {

class RefBase;

/// While a template is copied, every weak reference copy-constructed is listed here for remapping.
struct CloneCapture {
  static thread_local CloneCapture* current;
  /// current, read out of line: GCC 12's sanitizer build can misread a thread_local member inlined
  /// into large functions as a null address.
  static CloneCapture* Active();
  virtual ~CloneCapture() = default;
  virtual void Captured(RefBase* ref) = 0;
  virtual void Forget(RefBase* ref) = 0;
};

[[noreturn]] void EmptyRefDereferenced();

/// Type-erased part of a weak reference.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* o) { Bind(o); }
  RefBase(const RefBase& o) : anchor_(o.anchor_) {
    Retain();
    if (CloneCapture* c = CloneCapture::Active()) c->Captured(this);
  }
  RefBase(RefBase&& o) noexcept : anchor_(o.anchor_) { o.anchor_ = nullptr; }
  RefBase& operator=(const RefBase& o) {
    if (anchor_ != o.anchor_) {
      Release();
      anchor_ = o.anchor_;
      Retain();
    }
    return *this;
  }
  RefBase& operator=(RefBase&& o) noexcept {
    if (this != &o) {
      Release();
      anchor_ = o.anchor_;
      o.anchor_ = nullptr;
    }
    return *this;
  }
  ~RefBase() {
    if (CloneCapture* c = CloneCapture::Active()) c->Forget(this);
    Release();
  }

  /// The target, or null once it has been removed.
  Object* Target() const { return anchor_ ? anchor_->target : nullptr; }
  /// Points this reference at another object (used when template copies are remapped).
  void Bind(Object* o) {
    Release();
    anchor_ = o ? o->Anchor() : nullptr;
    Retain();
  }

 private:
  void Retain() {
    if (anchor_) ++anchor_->refs;
  }
  void Release() {
    if (anchor_ && --anchor_->refs == 0 && anchor_->target == nullptr) delete anchor_;
    anchor_ = nullptr;
  }
  Anchor* anchor_ = nullptr;
};

}  // namespace detail

/// Non-owning reference to a scene object or component; reads as empty once the target is removed.
template <class T>
class Ref : public detail::RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : RefBase(p) {}
  Ref(T& p) : RefBase(&p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : RefBase(static_cast<T*>(o.get())) {}

  /// The target or null.
  T* get() const { return static_cast<T*>(Target()); }
  /// The target; an empty reference here is a programming fault and stops the game loudly.
  T* operator->() const {
    T* p = get();
    if (!p) detail::EmptyRefDereferenced();
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Target() != nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return Target() == o.Target();
  }
  void reset() { Bind(nullptr); }
};

}  // namespace platform
