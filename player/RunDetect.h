#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Animator;
}
class HeadBob;

/// The sprint state, switched by the on-screen sprint control.
class RunDetect : public platform::Behaviour {
 public:
  platform::Ref<HeadBob> headBob;
  platform::Ref<platform::Animator> anim;
  bool isRunning = false;

  void Run();
  void Stop();

  const platform::OperationTable* Operations() const override;
};
