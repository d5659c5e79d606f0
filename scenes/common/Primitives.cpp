/*
 * Creates one drawn object under its parent, with a local transform and a mesh renderer but no
 * collider, so whoever wants it solid or tagged adds that to the returned object.
 */
#include "scenes/common/Primitives.h"

#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace scenes {

GameObject* Part(Engine& e, const char* name, Transform* parent, PrimitiveType type, Vector3 pos, Vector3 scale,
                 const MaterialPtr& material, Vector3 euler) {
  GameObject* go = e.CreateGameObject(name, parent);
  go->transform.SetLocalPosition(pos);
  go->transform.SetLocalScale(scale);
  go->transform.SetLocalEulerAngles(euler);
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetPrimitive(type);
  r->material = material;
  return go;
}

}  // namespace scenes
