/*
 * Keeps the cell that ties an object to its weak references, freed by whichever side ends last.
 */
#include "platform/core/Object.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Ref.h"

namespace platform {

namespace detail {
thread_local CloneCapture* CloneCapture::current = nullptr;
CloneCapture* CloneCapture::Active() { return current; }

void EmptyRefDereferenced() {
  std::fputs("fatal: an empty reference was used (its target was never set or has been removed)\n", stderr);
  std::abort();
}
}  // namespace detail

Object::~Object() {
  if (anchor_) {
    anchor_->target = nullptr;
    // While references remain, the cleared anchor stays, and the last RefBase::Release deletes it.
    if (anchor_->refs == 0) delete anchor_;
  }
}

detail::Anchor* Object::Anchor() {
  if (!anchor_) anchor_ = new detail::Anchor{this, 0};
  return anchor_;
}

}  // namespace platform
