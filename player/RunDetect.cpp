/*
 * Switches sprinting on and off: each way sets the head bob speed (10 running, 4 otherwise), fires
 * one animator trigger and clears the opposite one, so a trigger still pending cannot undo the
 * switch.
 */
#include "player/RunDetect.h"

#include "platform/anim/Animator.h"
#include "player/HeadBob.h"

using namespace platform;

void RunDetect::Run() {
  if (headBob) headBob->bobSpeed = 10.0f;
  if (anim) {
    anim->SetTrigger("isRunning");
    anim->ResetTrigger("notRunning");
  }
  isRunning = true;
}

void RunDetect::Stop() {
  if (anim) {
    anim->ResetTrigger("isRunning");
    anim->SetTrigger("notRunning");
  }
  if (headBob) headBob->bobSpeed = 4.0f;
  isRunning = false;
}

const OperationTable* RunDetect::Operations() const {
  static const OperationTable table =
      OperationTable::Of<RunDetect>({{"Run", &RunDetect::Run}, {"Stop", &RunDetect::Stop}});
  return &table;
}
