#include <gtest/gtest.h>

#include "flow/DataCatcherController.h"
#include "platform/audio/AudioSource.h"
#include "zombies/Spawneador.h"

using namespace platform;

namespace {

// A map scene: only the round spawner, with the designer's own difficulty.
void MapWithSpawner(Engine& e, Spawneador::SceneDifficult own) {
  GameObject* go = e.CreateGameObject("Spawner");
  go->AddComponent<AudioSource>();
  go->AddComponent<Spawneador>()->levelMode = own;
}

Spawneador* SceneSpawner(Engine& e) { return e.Find("Spawner")->GetComponent<Spawneador>(); }

}  // namespace

// The carrier's text decides the map's difficulty before the spawner starts; anything but the three
// option texts (compared exactly) leaves the map's own value.
TEST(DataCatcherController, WritesTheChosenDifficultyBeforeTheSpawnerStarts) {
  struct Case {
    const char* levelString;
    Spawneador::SceneDifficult own, expected;
  };
  const Case cases[] = {
      {"Hard", Spawneador::Easy, Spawneador::Hard},     {"Easy", Spawneador::Hard, Spawneador::Easy},
      {"Medium", Spawneador::Easy, Spawneador::Medium}, {"hard", Spawneador::Medium, Spawneador::Medium},
      {"", Spawneador::Hard, Spawneador::Hard},         {"Easy ", Spawneador::Medium, Spawneador::Medium},
  };
  for (const Case& c : cases) {
    Engine e;
    e.log.echoLevel = LogLevel::Error;
    e.scenes.Register("Map", [&](Engine& en) { MapWithSpawner(en, c.own); });
    e.CreateGameObject("adios")->AddComponent<DataCatcherController>()->levelString = c.levelString;
    ASSERT_TRUE(e.LoadScene("Map"));
    Spawneador* s = SceneSpawner(e);
    EXPECT_FALSE(s->HasStarted());
    EXPECT_EQ(s->levelMode, c.expected) << "'" << c.levelString << "'";
    e.Frame(0.02);
    EXPECT_TRUE(s->HasStarted());
    EXPECT_EQ(s->levelMode, c.expected) << "'" << c.levelString << "'";
  }
}

// The carrier outlives scene loads and serves every map; the menu's own carrier of a later visit
// removes itself and the first one keeps the choice. A scene without a spawner is passed over.
TEST(DataCatcherController, OneCarrierSurvivesSceneLoads) {
  Engine e;
  e.log.echoLevel = LogLevel::Error;
  e.scenes.Register("Menu", [](Engine& en) { en.CreateGameObject("adios")->AddComponent<DataCatcherController>(); });
  e.scenes.Register("Map", [](Engine& en) { MapWithSpawner(en, Spawneador::Easy); });
  ASSERT_TRUE(e.LoadScene("Menu"));
  e.Frame(0.02);
  DataCatcherController* first = e.FindObjectOfType<DataCatcherController>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(DataCatcherController::instance.get(), first);
  first->levelString = "Hard";

  ASSERT_TRUE(e.LoadScene("Map"));
  EXPECT_EQ(SceneSpawner(e)->levelMode, Spawneador::Hard);
  EXPECT_EQ(e.FindObjectOfType<DataCatcherController>(), first);

  ASSERT_TRUE(e.LoadScene("Menu"));  // brings a second carrier
  e.Frame(0.02);
  e.Frame(0.02);
  std::vector<DataCatcherController*> carriers = e.FindObjectsOfType<DataCatcherController>();
  ASSERT_EQ(carriers.size(), 1u);
  EXPECT_EQ(carriers[0], first);
  EXPECT_EQ(first->spawner.get(), nullptr) << "the menu has no spawner";
  first->levelString = "Medium";
  ASSERT_TRUE(e.LoadScene("Map"));
  EXPECT_EQ(SceneSpawner(e)->levelMode, Spawneador::Medium);
}

// A disabled carrier does not take the notification.
TEST(DataCatcherController, DisabledCarrierLeavesTheMapAlone) {
  Engine e;
  e.log.echoLevel = LogLevel::Error;
  e.scenes.Register("Map", [](Engine& en) { MapWithSpawner(en, Spawneador::Easy); });
  auto* carrier = e.CreateGameObject("adios")->AddComponent<DataCatcherController>();
  carrier->levelString = "Hard";
  carrier->SetEnabled(false);
  ASSERT_TRUE(e.LoadScene("Map"));
  EXPECT_EQ(SceneSpawner(e)->levelMode, Spawneador::Easy);
  carrier->SetEnabled(true);
  ASSERT_TRUE(e.LoadScene("Map"));
  EXPECT_EQ(SceneSpawner(e)->levelMode, Spawneador::Hard);
}
