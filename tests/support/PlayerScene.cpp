/*
 * Builds a small scene around the assembled player and steps it in frames of 0.02 s. The
 * constructor registers the builder, loads it by name and runs one frame.
 */
#include "tests/support/PlayerScene.h"

#include "platform/physics/BoxCollider.h"

using namespace platform;

namespace testing_support {

PlayerScene::PlayerScene(std::function<void(Engine&, scenes::PlayerRig&)> extra) {
  engine.scenes.Register("PlayerTest", [this, extra](Engine& e) {
    GameObject* floor = e.CreateGameObject("Floor");
    floor->SetTag("Enviroment");
    // Half the box's height of 1 below zero, so the floor's top is at y = 0, where the player is
    // built.
    floor->transform.SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
    GameObject* wall = e.CreateGameObject("Wall");
    wall->SetTag("Enviroment");
    wall->transform.SetPosition({0, 1.5f, 12});
    wall->AddComponent<BoxCollider>()->SetSize({20, 3, 1});
    rig = scenes::BuildPlayer(e, {0, 0, 0}, 0.0f);
    // rig is already filled here, so extra can use the player's parts.
    if (extra) extra(e, rig);
  });
  engine.LoadScene("PlayerTest");
  Steps(1);
}

void PlayerScene::Steps(int n) {
  for (int i = 0; i < n; ++i) engine.Frame(0.02);
}

int PlayerScene::StepsUntil(const std::function<bool()>& pred, int max) {
  for (int i = 1; i <= max; ++i) {
    engine.Frame(0.02);
    if (pred()) return i;
  }
  return -1;
}

}  // namespace testing_support
