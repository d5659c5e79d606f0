/*
 * Builds a map's level objects, each drawn through Visual under the "Level" object made in the
 * constructor. Solid adds a collider and records the object in the caller's list, which is held by
 * reference and must outlive the builder. Glass collides too but stays out of that list, while
 * crates go through Solid and so join it.
 */
#include "scenes/common/LevelBuilder.h"

#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace scenes {

LevelBuilder::LevelBuilder(Engine& e, std::vector<GameObject*>& solids) : e_(e), solids_(solids) {
  level_ = e.CreateGameObject("Level");
}

GameObject* LevelBuilder::Solid(const char* name, Vector3 center, Vector3 size, const MaterialPtr& m, float yaw,
                                PrimitiveType shape, Vector3 euler) {
  GameObject* go = Visual(&level_->transform, name, center, size, m, shape, {euler.x, euler.y + yaw, euler.z});
  go->SetTag("Enviroment");
  auto* box = go->AddComponent<BoxCollider>();
  // The collider's size is multiplied by the object's scale: a cylinder 3 m tall has y scale 1.5
  // from Visual, and 1.5 times 2 gives 3 m.
  if (shape == PrimitiveType::Cylinder || shape == PrimitiveType::Capsule) box->SetSize({1, 2, 1});
  solids_.push_back(go);
  return go;
}

GameObject* LevelBuilder::Glass(const char* name, Vector3 center, Vector3 size, const MaterialPtr& m) {
  GameObject* go = Visual(&level_->transform, name, center, size, m, PrimitiveType::Box, {});
  go->SetTag("glass");
  go->AddComponent<BoxCollider>();
  go->GetComponent<MeshRenderer>()->shadowCasting = ShadowCastingMode::Off;
  return go;
}

void LevelBuilder::Crate(const MaterialPtr& m, Vector3 at, float size, float yaw) {
  Solid("Crate", {at.x, at.y + size * 0.5f, at.z}, {size, size, size}, m, yaw);
}

// The yaw turns each crate about its own centre; the offsets between crates do not turn with it.
void LevelBuilder::CrateStack(const MaterialPtr& m, Vector3 at, float yaw) {
  Crate(m, at, 1.2f, yaw);
  Crate(m, {at.x + 1.3f, at.y, at.z + 0.2f}, 1.2f, yaw + 8.0f);
  // Raised by the lower crates' edge, 1.2, so its base meets their tops.
  Crate(m, {at.x + 0.6f, at.y + 1.2f, at.z + 0.1f}, 0.9f, yaw + 25.0f);
}

GameObject* LevelBuilder::Visual(Transform* parent, const char* name, Vector3 center, Vector3 size,
                                 const MaterialPtr& m, PrimitiveType shape, Vector3 euler) {
  GameObject* go = e_.CreateGameObject(name, parent);
  go->transform.SetLocalPosition(center);
  Vector3 scale = size;
  if (shape == PrimitiveType::Cylinder || shape == PrimitiveType::Capsule) scale.y *= 0.5f;
  // A plane ignores size.y; 20 m across gives scale 2.
  if (shape == PrimitiveType::Plane) scale = {size.x / 10.0f, 1.0f, size.z / 10.0f};
  go->transform.SetLocalScale(scale);
  go->transform.SetLocalEulerAngles(euler);
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetPrimitive(shape);
  r->material = m;
  return go;
}

}  // namespace scenes
