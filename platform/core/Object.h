#pragma once
#include <cstdint>

namespace platform {

class Object;

namespace detail {
/// Shared cell that weak references point at; the object clears it when it goes away.
struct Anchor {
  Object* target = nullptr;
  std::uint32_t refs = 0;
};
}  // namespace detail

/// Base of everything a weak reference can point at: scene objects and components.
class Object {
 public:
  virtual ~Object();
  Object(const Object&) : anchor_(nullptr) {}
  Object& operator=(const Object&) { return *this; }

  /// The anchor weak references share (made on first use).
  detail::Anchor* Anchor();

 protected:
  Object() = default;

 private:
  detail::Anchor* anchor_ = nullptr;
};

}  // namespace platform
