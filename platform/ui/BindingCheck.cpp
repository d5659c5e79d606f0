/*
 * Collects the UI bindings that cannot be resolved as readable lines, so an empty result means
 * that every list looked at here is valid. The overload for a GameObject searches its subtree once
 * per control type and hands each operation list to Check; the Engine overload runs it on the
 * scene's root objects and joins the results.
 */
#include "platform/ui/BindingCheck.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace platform {

namespace {

// Adds one line per invalid operation, such as "Fire: Button.onClick 'Shoot'", and nothing for
// valid ones.
void Check(const GameObject& go, const char* list, const std::vector<BoundOperation>& ops, std::vector<std::string>& out) {
  for (const BoundOperation& op : ops)
    if (!op.Valid()) out.push_back(go.name + ": " + list + " '" + op.name + "'");
}

}  // namespace

// Lines come out grouped by control type, not in hierarchy order. A control type with bindings of
// its own needs a loop here, or its lists go unchecked.
std::vector<std::string> CheckBindings(const GameObject& root) {
  std::vector<std::string> out;
  for (const Button* b : root.GetComponentsInChildren<Button>(true)) {
    Check(*b->gameObject, "Button.onPress", b->onPress, out);
    Check(*b->gameObject, "Button.onRelease", b->onRelease, out);
    Check(*b->gameObject, "Button.onClick", b->onClick, out);
  }
  for (const Toggle* t : root.GetComponentsInChildren<Toggle>(true)) Check(*t->gameObject, "Toggle.onValueChanged", t->onValueChanged, out);
  for (const Slider* s : root.GetComponentsInChildren<Slider>(true)) Check(*s->gameObject, "Slider.onValueChanged", s->onValueChanged, out);
  for (const Dropdown* d : root.GetComponentsInChildren<Dropdown>(true))
    Check(*d->gameObject, "Dropdown.onValueChanged", d->onValueChanged, out);
  for (const EventTrigger* e : root.GetComponentsInChildren<EventTrigger>(true)) {
    Check(*e->gameObject, "EventTrigger.onPointerDown", e->onPointerDown, out);
    Check(*e->gameObject, "EventTrigger.onPointerUp", e->onPointerUp, out);
    Check(*e->gameObject, "EventTrigger.onPointerEnter", e->onPointerEnter, out);
    Check(*e->gameObject, "EventTrigger.onPointerExit", e->onPointerExit, out);
    Check(*e->gameObject, "EventTrigger.onPointerClick", e->onPointerClick, out);
  }
  return out;
}

std::vector<std::string> CheckBindings(const Engine& engine) {
  std::vector<std::string> out;
  for (const GameObject* go : engine.AllObjects()) {
    // A child is already covered by the search from its root; without this skip its lines would
    // appear once more for each ancestor.
    if (go->transform.Parent()) continue;
    for (std::string& line : CheckBindings(*go)) out.push_back(std::move(line));
  }
  return out;
}

}  // namespace platform
