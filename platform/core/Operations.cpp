/*
 * Calls component methods by name, for one bound component or for every component of an object.
 * BindOperation checks the name once and stores it as text beside a weak reference. Invoke repeats
 * the lookup on each call, so a target removed since then makes it return false.
 */
#include "platform/core/Operations.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
const OperationTable::Fn* Lookup(Component& c, std::string_view name) {
  const OperationTable* t = c.Operations();
  return t ? t->Find(name) : nullptr;
}
}  // namespace

bool BoundOperation::Invoke() const {
  Component* c = target.get();
  if (!c) return false;
  const OperationTable::Fn* fn = Lookup(*c, name);
  if (!fn) return false;
  (*fn)(*c);
  return true;
}

bool BoundOperation::Valid() const {
  Component* c = target.get();
  return c && Lookup(*c, name) != nullptr;
}

BoundOperation BindOperation(Component* target, std::string_view name, Log& log) {
  if (!target) {
    log.Error("cannot bind operation '" + std::string(name) + "': no target component");
    return {};
  }
  if (!Lookup(*target, name)) {
    log.Error("cannot bind operation '" + std::string(name) + "' on object '" + target->gameObject->name +
              "': its component has no such operation");
    return {};
  }
  return {Ref<Component>(target), std::string(name)};
}

int SendOperation(GameObject& object, std::string_view name) {
  int n = 0;
  // Index loop: an operation may add components to the object.
  for (std::size_t i = 0; i < object.Components().size(); ++i) {
    // The size and the slot are read afresh on each pass, so a component appended by an operation
    // is reached as well.
    Component* c = object.Components()[i].get();
    if (const OperationTable::Fn* fn = Lookup(*c, name)) {
      (*fn)(*c);
      ++n;
    }
  }
  return n;
}

}  // namespace platform
