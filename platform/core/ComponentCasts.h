#pragma once
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace platform::detail {

/// A number of its own for each component type, the same in every engine.
std::uint32_t NewComponentTypeSlot();
template <class T>
std::uint32_t ComponentTypeSlot() {
  static const std::uint32_t slot = NewComponentTypeSlot();
  return slot;
}

/// dynamic_cast<T*> of an engine's components, each answer kept per pair of the component's own
/// type and T: a component of one type always holds a T at the same place, or never holds one, so
/// after the first cast of a pair no other is made (most look-ups ask components that are no T).
class ComponentCasts {
 public:
  template <class T>
  T* Cast(Component* c) {
    if (!c) return nullptr;
    const std::uint32_t slot = ComponentTypeSlot<T>();
    if (slot >= rows_.size()) rows_.resize(slot + 1);
    std::vector<std::int32_t>& row = rows_[slot];
    const std::uint32_t type = c->typeSlot_;
    if (type >= row.size()) row.resize(type + 1, kUnknown);
    std::int32_t& offset = row[type];
    if (offset == kUnknown) {
      T* t = dynamic_cast<T*>(c);
      offset = t ? static_cast<std::int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : kNone;
    }
    return offset == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
  }

 private:
  static constexpr std::int32_t kUnknown = INT32_MIN, kNone = INT32_MAX;
  // Indexed by T's slot, then by the component's type slot.
  std::vector<std::vector<std::int32_t>> rows_;
};

}  // namespace platform::detail
