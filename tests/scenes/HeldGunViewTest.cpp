#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/SceneList.h"
#include "scenes/runner_arena/RunnerArena.h"
#include "weapons/Shooter.h"

using namespace platform;

namespace {

// Nearest point of a gun's own parts (not the arms reaching in from below) along its camera's
// view, with the model at a pose.
float NearestDepth(const Shooter& gun, Vector3 pose) {
  gun.model->transform.SetLocalPosition(pose);
  const Transform& eye = *gun.CamaraDelArma->transform;
  float nearest = 1e9f;
  for (const MeshRenderer* r : gun.model->GetComponentsInChildren<MeshRenderer>(true)) {
    const std::string& part = r->gameObject->name;
    if (part != "Receiver" && part != "Barrel" && part != "Grip") continue;
    for (int c = 0; c < 8; ++c) {
      const Vector3 corner{c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f};
      nearest = std::min(nearest, eye.InverseTransformPoint(r->transform->TransformPoint(corner)).z);
    }
  }
  return nearest;
}

}  // namespace

// Every gun a player can hold lies wholly in front of its camera's near plane down the sights, with
// room to spare: a long gun's back end cut by that plane filled the lower view. (At the hip a long
// gun's stock may reach past the eye: it is off to the side, below the view.)
TEST(HeldGunView, EveryGunStaysInFrontOfTheEye) {
  for (const char* name : {"UFPS_SkyCity", "Map_v2", scenes::kRunnerArena}) {
    SCOPED_TRACE(name);
    Engine e;
    e.log.echoLevel = LogLevel::Error;
    scenes::RegisterAll(e);
    scenes::RegisterRunnerArena(e);
    ASSERT_TRUE(e.LoadScene(name));
    e.Frame(0.02);
    int guns = 0;
    for (const Shooter* gun : e.FindObjectsOfType<Shooter>(true)) {
      if (!gun->model || !gun->CamaraDelArma) continue;
      ++guns;
      const float near = gun->CamaraDelArma->nearClipPlane;
      EXPECT_GT(NearestDepth(*gun, gun->ads), near + 0.05f) << gun->gameObject->name;
    }
    EXPECT_GE(guns, 2) << "the player's two guns at least";
  }
}
