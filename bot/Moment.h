#pragma once
#include "bot/Eyes.h"
#include "platform/math/Vector3.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform
class Shooter;
class WeaponController;

/// One frame's situation as the bot sees it, handed from one of its parts to the next.
struct Moment {
  platform::GameObject* body = nullptr;
  platform::Transform* camera = nullptr;
  float dt = 0.0f;
  long frame = 0;
  /// The guns: the one in hand and the other (either may be null).
  WeaponController* weapons = nullptr;
  Shooter* gun = nullptr;
  Shooter* other = nullptr;
  /// The round the HUD shows (0 while it shows none), and the health it shows.
  int round = 0;
  int health = 0;
  /// A lone zombie coming in a round where one knife blow kills it: let it come and knife it.
  bool knifeWait = false;
  /// The nearest zombie in sight, and how long none has been (seconds).
  Eyes::Sight sight;
  float lostFor = 0.0f;
  platform::Vector3 eye;
  /// The look finger was already down last frame, so a press may go down now.
  bool lookWasReady = false;
  /// Where the camera looks, relative to the body, and how far off the target it is (degrees).
  float camYaw = 0.0f, camPitch = 0.0f;
  float yawErr = 0.0f, pitchErr = 0.0f;
  /// Walking an errand (and at its station), and how far off the errand's path the body faces.
  bool onErrand = false, arrived = false;
  float errandYaw = 0.0f;
  /// Walking the quest, the way its path goes and the button of the piece it walks to.
  bool questWalking = false;
  platform::Vector3 questDirection;
  const char* questButton = nullptr;
};
