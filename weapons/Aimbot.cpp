#include "weapons/Aimbot.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "zombies/Enemy.h"

using namespace platform;

namespace {

// Vector3::Angle(a, b) < maxAngle, the same answer, with the arc cosine worked out only near the
// cone's edge: a cosine clearly inside or outside answers alone (the margin, a hundredth of a
// degree, is far wider than the rounding of either side).
bool WithinAngle(const Aimbot::Cone& cone, Vector3 a, Vector3 b) {
  const float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f < cone.maxAngle;
  const float c = Mathf::Clamp(Vector3::Dot(a, b) / denom, -1.0f, 1.0f);
  if (c > cone.inside) return true;
  if (c < cone.outside) return false;
  return std::acos(c) * Mathf::Rad2Deg < cone.maxAngle;
}

// The cone and distance test of a zombie at `to` from the player at `from` facing `forward`.
bool InView(const Aimbot& aim, const Aimbot::Cone& cone, Vector3 from, Vector3 forward, Vector3 to) {
  if (!WithinAngle(cone, forward, to - from)) return false;
  const float d = Vector3::Distance(from, to);
  return d < aim.distanceAim || d > aim.distanceCheck;
}

}  // namespace

const Aimbot::Cone& Aimbot::ConeNow() const {
  // Kept while maxAngle stays the same (a NaN never does, and so is made afresh each time).
  if (cone_.maxAngle == maxAngle) return cone_;
  cone_ = Cone{maxAngle, 2.0f, -2.0f};
  // Below a degree or past 179 the cosines' own rounding nears the margin: always the exact test.
  if (maxAngle >= 1.0f && maxAngle <= 179.0f) {
    constexpr double kMargin = 0.01, kDeg = 3.14159265358979323846 / 180.0;
    cone_.inside = static_cast<float>(std::cos((maxAngle - kMargin) * kDeg));
    cone_.outside = static_cast<float>(std::cos((maxAngle + kMargin) * kDeg));
  }
  return cone_;
}

bool Aimbot::EnemyInFieldOfView(const GameObject& looker, const GameObject& enemy) const {
  if (!player) return false;
  return InView(*this, ConeNow(), player->transform.Position(), looker.transform.Forward(),
                enemy.transform.Position());
}

void Aimbot::FixedUpdate() {
  if (!player || !fovStartPoint) return;
  Transform& body = player->transform;
  // Only the yaw of a turn lasts: a pull toward a zombie above or below is levelled out here.
  body.SetRotation(Quaternion::Euler(0.0f, body.EulerAngles().y, 0.0f));
  const float t = engine->time.deltaTime;
  const Transform& looker = fovStartPoint->transform;
  // Where the player stands and the way the view faces change only when the body turns below.
  const Vector3 from = body.Position();
  Vector3 forward;
  bool turned = true;
  const Cone& cone = ConeNow();
  if (records_.size() < enemies.size()) records_.resize(enemies.size());
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    const Ref<GameObject>& entry = enemies[i];
    if (!entry) break;
    const Vector3 at = entry->transform.Position();
    if (turned) forward = looker.Forward();
    turned = false;
    const bool inView = InView(*this, cone, from, forward, at);
    // The zombie's record is read only for a zombie in view.
    const Enemy* z = inView ? records_[i].Of(*entry) : nullptr;
    if (inView && !z) break;
    if (inView && z->vida > 0.0f) {
      targetRotation = Quaternion::LookRotation(at - body.Position());
      body.SetRotation(Quaternion::RotateTowards(body.Rotation(), targetRotation, static_cast<float>(lookSpeed) * t));
      lookAt = body.Rotation();
      turned = true;
    }
    if (!image) continue;
    if (inView) {
      image->color = Color{1, 0, 0, 1};
    } else if (!(Quaternion::Dot(body.Rotation(), lookAt) > 0.999999f)) {
      image->color = Color{1, 1, 1, 1};
    }
  }
}
