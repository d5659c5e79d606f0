/*
 * Translates between layer numbers and names by scanning one table in both directions, so an entry
 * added there serves both look-ups.
 */
#include "platform/core/Layers.h"

namespace platform::Layers {

namespace {
struct Named {
  int layer;
  std::string_view name;
};
constexpr Named kNames[] = {{Default, "Default"}, {TransparentFX, "TransparentFX"},
                            {IgnoreRaycast, "Ignore Raycast"}, {Water, "Water"},
                            {UI, "UI"}, {Ragdoll, "Ragdoll"}, {Player, "Player"},
                            {Weapon, "Weapon"}};
}  // namespace

int NameToLayer(std::string_view name) {
  for (const Named& n : kNames)
    if (n.name == name) return n.layer;
  // Mask(-1) is 0, so an unknown name passed on to it selects no layer.
  return -1;
}

std::string_view LayerToName(int layer) {
  for (const Named& n : kNames)
    if (n.layer == layer) return n.name;
  return {};
}

}  // namespace platform::Layers
