#pragma once
#include <functional>
#include <vector>

#include "platform/core/Operations.h"

namespace platform {

/// Runs each bound operation in order; a binding whose target is gone is skipped.
inline void InvokeAll(const std::vector<BoundOperation>& ops) {
  // A copy: an operation may rebind the control it came from.
  const std::vector<BoundOperation> copy = ops;
  for (const BoundOperation& op : copy) op.Invoke();
}

/// Runs each code listener in order.
template <class... Args>
void NotifyAll(const std::vector<std::function<void(Args...)>>& listeners, Args... args) {
  const auto copy = listeners;
  for (const auto& fn : copy)
    if (fn) fn(args...);
}

}  // namespace platform
