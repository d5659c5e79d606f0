#pragma once

#include <memory>
#include <new>
#include <utility>

namespace platform {

/// An allocator that leaves what a vector grows by uninitialised (a value given is still copied
/// in): for buffers whose every element is written right after a resize, such as synthesised
/// samples and a draw list's instances, where zeroing megabytes first would cost as much as the
/// work itself.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace platform
