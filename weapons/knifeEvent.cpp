/*
 * Passes the named event knifeAction on to the linked knife's Disparar; with no knife linked it
 * does nothing.
 */
#include "weapons/knifeEvent.h"

#include "weapons/knife.h"

using namespace platform;

void knifeEvent::knifeAction() {
  if (knfie) knfie->Disparar();
}

const OperationTable* knifeEvent::Operations() const {
  static const OperationTable table = OperationTable::Of<knifeEvent>({{"knifeAction", &knifeEvent::knifeAction}});
  return &table;
}
