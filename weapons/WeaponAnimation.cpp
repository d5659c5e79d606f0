/*
 * Starts at most one clip per frame, chosen by key, with reload ahead of fire and fire ahead of
 * draw, and plays it by name.
 */
#include "weapons/WeaponAnimation.h"

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/input/Input.h"

using namespace platform;

void WeaponAnimation::Awake() {
  // A missing clip is only logged; Update tests it again, so its key then plays nothing.
  if (!fire) engine->log.Error("Please assign a fire aimation in the inspector!");
  if (!reload) engine->log.Error("Please assign a reload animation in the inspector!");
  if (!draw) engine->log.Error("Please assign a draw animation in the inspector!");
}

void WeaponAnimation::Update() {
  Input& in = engine->Service<Input>();
  const std::shared_ptr<AnimationClip>* chosen = nullptr;
  if (in.GetKeyDown(reloadKey)) {
    chosen = &reload;
  } else if (in.GetKeyDown(fireKey)) {
    chosen = &fire;
  } else if (in.GetKeyDown(drawKey)) {
    chosen = &draw;
  }
  if (chosen && *chosen && anim) anim->Play((*chosen)->name);
}
