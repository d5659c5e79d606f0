#include "weapons/Aimbot.h"

#include "platform/ui/Image.h"
#include "zombies/Enemy.h"

using namespace platform;

bool Aimbot::EnemyInFieldOfView(const GameObject& looker, const GameObject& enemy) const {
  if (!player) return false;
  const Vector3 from = player->transform.Position();
  const Vector3 to = enemy.transform.Position();
  if (!(Vector3::Angle(looker.transform.Forward(), to - from) < maxAngle)) return false;
  const float d = Vector3::Distance(from, to);
  return d < distanceAim || d > distanceCheck;
}

void Aimbot::FixedUpdate() {
  if (!player || !fovStartPoint) return;
  Transform& body = player->transform;
  // Only the yaw of a turn lasts: a pull toward a zombie above or below is levelled out here.
  body.SetRotation(Quaternion::Euler(0.0f, body.EulerAngles().y, 0.0f));
  const float t = engine->time.deltaTime;
  if (records_.size() < enemies.size()) records_.resize(enemies.size());
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    const Ref<GameObject>& entry = enemies[i];
    if (!entry) break;
    const bool inView = EnemyInFieldOfView(*fovStartPoint, *entry);
    // The zombie's record is read only for a zombie in view.
    const Enemy* z = inView ? records_[i].Of(*entry) : nullptr;
    if (inView && !z) break;
    if (inView && z->vida > 0.0f) {
      targetRotation = Quaternion::LookRotation(entry->transform.Position() - body.Position());
      body.SetRotation(Quaternion::RotateTowards(body.Rotation(), targetRotation, static_cast<float>(lookSpeed) * t));
      lookAt = body.Rotation();
    }
    if (!image) continue;
    if (inView) {
      image->color = Color{1, 0, 0, 1};
    } else if (!(Quaternion::Dot(body.Rotation(), lookAt) > 0.999999f)) {
      image->color = Color{1, 1, 1, 1};
    }
  }
}
