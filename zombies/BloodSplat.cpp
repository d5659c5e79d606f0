#include "zombies/BloodSplat.h"

#include <cmath>

#include "platform/core/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using namespace platform;

bool BloodSplat::Lay(Vector3 from, Vector3 direction, float reach) {
  RaycastHit hit;
  // Solid level geometry only: the zombies' zones are triggers and their limbs are not "Enviroment".
  if (!engine->Service<Physics>().Raycast(from, direction, hit, reach, Layers::DefaultRaycastMask, false)) return false;
  if (!hit.collider || !hit.collider->gameObject->CompareTag("Enviroment")) return false;
  const Vector3 n = hit.normal;
  const Vector3 up = std::fabs(n.y) > 0.9f ? Vector3::forward() : Vector3::up();
  // Each mark turned and sized its own way, from where it lands (no game random numbers).
  const float spin = std::fmod(std::fabs(hit.point.x * 37.0f + hit.point.z * 53.0f), 360.0f);
  const Quaternion facing = Quaternion::LookRotation(-n, up) * Quaternion::AngleAxis(spin, Vector3::forward());
  GameObject* mark = engine->Instantiate(*decal, hit.point, facing);
  const float size = 0.8f + 0.5f * std::fmod(spin, 1.0f);
  mark->transform.SetLocalScale(mark->transform.LocalScale() * size);
  return true;
}

void BloodSplat::Start() {
  if (!decal) return;
  const Vector3 at = transform->Position();
  // One mark: on the floor below, or failing that on a wall behind the wound.
  if (!Lay(at, Vector3::down(), dropReach)) Lay(at, transform->Forward() * -1.0f, wallReach);
}
