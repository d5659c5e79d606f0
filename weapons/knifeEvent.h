#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

class knife;

/// On the knife model: the stab animation's hit moment reaches the knife through it.
class knifeEvent : public platform::Behaviour {
 public:
  platform::Ref<knife> knfie;

  /// Animation event: releases the knife's hit volume.
  void knifeAction();

  const platform::OperationTable* Operations() const override;
};
