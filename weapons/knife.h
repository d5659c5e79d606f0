#pragma once
#include "platform/core/Engine.h"

/// The knife. For now only the held knife model that the shops hide.
class knife : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> cuchillo;
};
