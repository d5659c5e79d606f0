#include "zombies/navigation.h"

#include "platform/nav/NavMesh.h"

using namespace platform;

void navigation::r() {
  if (!nvs) nvs = &engine->Service<NavMesh>();
  // The whole surface for now; every rebuild goes through here, so a local one can replace it.
  nvs->Build();
}

const OperationTable* navigation::Operations() const {
  static const OperationTable table = OperationTable::Of<navigation>({{"r", &navigation::r}});
  return &table;
}
