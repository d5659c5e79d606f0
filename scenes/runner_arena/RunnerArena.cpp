#include "scenes/runner_arena/RunnerArena.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/common/PlayerRig.h"

using namespace platform;

namespace scenes {

namespace {

constexpr float kHalf = 18.0f;       // half the yard's side, metres
constexpr float kWallHeight = 3.0f;  // walls the player cannot see over

GameObject* Block(Engine& e, const char* name, Vector3 centre, Vector3 size, const MaterialPtr& mat) {
  GameObject* go = e.CreateGameObject(name);
  go->tag = "Enviroment";
  go->transform.SetPosition(centre);
  go->transform.SetLocalScale(size);
  go->AddComponent<BoxCollider>();
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetPrimitive(PrimitiveType::Box);
  r->material = mat;
  return go;
}

}  // namespace

void BuildRunnerArena(Engine& e) {
  const MaterialPtr ground = Material::Make("arena_ground", {0.40f, 0.42f, 0.38f, 1}, TextureKind::Checker, 0.5f);
  const MaterialPtr wall = Material::Make("arena_wall", {0.62f, 0.44f, 0.34f, 1}, TextureKind::Bricks, 2.0f);
  const MaterialPtr crate = Material::Make("arena_crate", {0.55f, 0.40f, 0.22f, 1}, TextureKind::Stripes, 4.0f);

  Block(e, "Ground", {0, -0.5f, 0}, {2 * kHalf + 2, 1, 2 * kHalf + 2}, ground);
  Block(e, "WallNorth", {0, kWallHeight / 2, kHalf + 0.5f}, {2 * kHalf + 2, kWallHeight, 1}, wall);
  Block(e, "WallSouth", {0, kWallHeight / 2, -kHalf - 0.5f}, {2 * kHalf + 2, kWallHeight, 1}, wall);
  Block(e, "WallEast", {kHalf + 0.5f, kWallHeight / 2, 0}, {1, kWallHeight, 2 * kHalf}, wall);
  Block(e, "WallWest", {-kHalf - 0.5f, kWallHeight / 2, 0}, {1, kWallHeight, 2 * kHalf}, wall);
  // Cover that breaks the lines of sight and makes the zombies walk round.
  const Vector3 crates[] = {{6, 0.6f, 5}, {-7, 0.6f, 4}, {4, 0.6f, -8}, {-5, 0.6f, -6}, {11, 0.6f, -2}, {-11, 0.6f, 10}};
  for (const Vector3& c : crates) Block(e, "Crate", c, {1.6f, 1.2f, 1.6f}, crate);
  Block(e, "Pillar", {0, 1.5f, 9}, {1.2f, 3, 1.2f}, wall);

  GameObject* sun = e.CreateGameObject("Sun");
  sun->transform.SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>();

  PlayerRig rig = BuildPlayer(e, {0, 0.05f, 0}, 0.0f);
  rig.camera->gameObject->AddComponent<AudioListener>();

  e.Service<NavMesh>().Build();
}

void RegisterRunnerArena(Engine& engine) { engine.scenes.Register(kRunnerArena, BuildRunnerArena); }

}  // namespace scenes
