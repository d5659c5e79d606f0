#include "zombies/navigation.h"

#include "platform/nav/NavMesh.h"

using namespace platform;

void navigation::r() {
  if (!nvs) nvs = &engine->Service<NavMesh>();
  // A local re-bake gives the same surface as a full one, in a fraction of the time.
  if (area.extents.sqrMagnitude() > 0.0f) {
    nvs->RebuildArea(area);
  } else {
    nvs->Build();
  }
}

const OperationTable* navigation::Operations() const {
  static const OperationTable table = OperationTable::Of<navigation>({{"r", &navigation::r}});
  return &table;
}
