/*
 * Freezes and resumes the first clip of the object's Animation, and sizes its UI rectangle from
 * the animated scale. Start must find the clip before PauseAnimation or ResumeAnimation can act;
 * until then both only log an error.
 */
#include "zombies/PowerUpImageScript.h"

#include "platform/anim/Animation.h"
#include "platform/ui/UIRect.h"

using namespace platform;

// currentAnimation stays null because it points into the source's clip player, and the size is
// left unset so that the copy measures its own rectangle.
PowerUpImageScript::PowerUpImageScript(const PowerUpImageScript& o)
    : Behaviour(o), animationComponent(o.animationComponent), savedTime(o.savedTime), isPaused(o.isPaused) {}

void PowerUpImageScript::Start() {
  animationComponent = GetComponent<Animation>();
  if (!animationComponent) {
    engine->log.Error("The object " + gameObject->name + " has no Animation component.");
    return;
  }
  currentAnimation = animationComponent->StateAt(0);
  if (!currentAnimation) engine->log.Error("The Animation component of " + gameObject->name + " has no clips.");
}

void PowerUpImageScript::LateUpdate() {
  auto* rect = GetComponent<UIRect>();
  if (!rect) return;
  // The size is taken once and every frame scales that first value; scaling the current size would
  // compound, 100 at scale 1.2 giving 120, then 144.
  if (!haveSize_) {
    size_ = rect->SizeDelta();
    haveSize_ = true;
  }
  const Vector3 scale = transform->LocalScale();
  rect->SetSizeDelta({size_.x * scale.x, size_.y * scale.y});
}

void PowerUpImageScript::PauseAnimation() {
  if (!currentAnimation || !animationComponent || !animationComponent->IsPlaying()) {
    engine->log.Error("No current animation to pause or animation is not playing.");
    return;
  }
  savedTime = currentAnimation->time;
  currentAnimation->speed = 0.0f;
  isPaused = true;
}

void PowerUpImageScript::ResumeAnimation() {
  if (!currentAnimation || !animationComponent || !isPaused) {
    engine->log.Error("No current animation to resume or animation is not paused.");
    return;
  }
  // The speed becomes 1 whatever it was before the pause, which does not save it.
  currentAnimation->speed = 1.0f;
  currentAnimation->time = savedTime;
  animationComponent->Play(currentAnimation->name);
  isPaused = false;
}

const OperationTable* PowerUpImageScript::Operations() const {
  static const OperationTable table = OperationTable::Of<PowerUpImageScript>({
      {"PauseAnimation", &PowerUpImageScript::PauseAnimation},
      {"ResumeAnimation", &PowerUpImageScript::ResumeAnimation},
  });
  return &table;
}
