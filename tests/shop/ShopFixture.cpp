#include "tests/shop/ShopFixture.h"

#include "platform/physics/BoxCollider.h"

using namespace platform;

namespace shop_test {

GameObject* ShopScene::Station(const char* name) {
  // Far from the player, so only the calls a test makes reach it.
  GameObject* go = engine.CreateGameObject(name);
  go->transform.SetPosition({0, 1, -40});
  auto* box = go->AddComponent<BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize({2, 2, 2});
  return go;
}

}  // namespace shop_test
