#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/audio/SoundSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "player/FirstPersonController2.h"
#include "shop/puerta.h"
#include "quest/FindRocks.h"
#include "quest/messageGift.h"
#include "scenes/SceneList.h"
#include "tests/scenes/SceneChecker.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "zombies/SpawnActivator.h"
#include "zombies/Spawneador.h"

using namespace platform;
using testing_support::CheckScene;

namespace {

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += "  " + l + "\n";
  return all;
}

}  // namespace

// Every scene the game can open builds, runs a few seconds and leaves nothing unset.
TEST(SceneCheck, EveryRegisteredSceneIsComplete) {
  std::vector<std::string> names;
  {
    Engine probe;
    scenes::RegisterAll(probe);
    names = probe.scenes.Names();
  }
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Engine e;
    e.log.echoLevel = LogLevel::Error;
    e.log.StartCapture();
    scenes::RegisterAll(e);
    ASSERT_TRUE(e.LoadScene(name));
    e.Run(3.0);
    std::vector<std::string> problems = CheckScene(e);
    EXPECT_TRUE(problems.empty()) << "scene " << e.ActiveSceneName() << ":\n" << Lines(problems);
    // The menu aside, an offered scene is a map that can be played: an empty one is a black
    // screen in round 0.
    if (name == scenes::kFirstScene) continue;
    EXPECT_NE(e.FindWithTag("Player"), nullptr) << "scene " << name << " has no player";
    EXPECT_NE(e.Find("Spawner"), nullptr) << "scene " << name << " has no rounds";
  }
}

// The checker itself: a scene with each kind of mistake gets a line for each.
TEST(SceneCheck, CheckerReportsWhatIsMissing) {
  Engine e;
  e.log.sink = [](const LogLine&) {};
  e.log.StartCapture();
  e.scenes.Register("Broken", [](Engine& s) {
    GameObject* body = s.CreateGameObject("Body");
    body->SetTag("Player");
    body->AddComponent<FirstPersonController2>();
    auto* weapons = body->AddComponent<WeaponController>();
    GameObject* gun = s.CreateGameObject("Gun", &body->transform);
    weapons->arma1 = gun->AddComponent<Shooter>();
    GameObject* button = s.CreateGameObject("FireButton");
    // A binding whose target went away, and a name the weapon slots do not offer.
    auto* b = button->AddComponent<Button>();
    b->onClick.push_back(BindOperation(weapons, "AutoShootOn", s.log));
    b->onClick.back().name = "Autoshoot";
    BindOperation(weapons, "NoSuchOperation", s.log);
  });
  ASSERT_TRUE(e.LoadScene("Broken"));
  e.Run(0.1);
  std::string all = Lines(CheckScene(e));
  for (const char* expected : {"log: ", "binding: ", "FirstPersonController2.cameraTransform",
                               "WeaponController.arma2", "Shooter.balasTexto", "Shooter.CamaraDelArma",
                               "\"Canvas\"", "\"Spawner\"", "\"Zombie_Fixed\""})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << " missing from:\n" << all;
  EXPECT_EQ(all.find("WeaponController.arma1"), std::string::npos) << all;
}

// Reach: a closed door counts as open, a gap in the floor does not; the lines name what is cut off.
TEST(SceneCheck, CheckerReportsWhatThePlayerCannotReach) {
  for (bool marked : {true, false}) {
    SCOPED_TRACE(marked ? "door" : "plain wall");
    Engine e;
    e.log.sink = [](const LogLine&) {};
    e.log.StartCapture();
    e.scenes.Register("Islands", [marked](Engine& s) {
      auto solid = [&s](const char* name, Vector3 at, Vector3 size) {
        GameObject* go = s.CreateGameObject(name);
        go->SetTag("Enviroment");
        go->transform.SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
      };
      solid("Floor", {0, -0.5f, 0}, {20, 1, 20});
      solid("Island", {40, -0.5f, 0}, {6, 1, 6});
      // A wall across the floor whose only doorway is closed by a door panel.
      solid("Wall", {-5.5f, 1.5f, 5}, {9, 3, 0.4f});
      solid("Wall", {5.5f, 1.5f, 5}, {9, 3, 0.4f});
      GameObject* panel = solid("Door_Test", {0, 1.5f, 5}, {2, 3, 0.4f});
      // A door for sale: the panel under the door's own object.
      if (marked) {
        GameObject* sale = s.CreateGameObject("Door");
        sale->AddComponent<puerta>();
        panel->transform.SetParent(&sale->transform);
      }
      GameObject* body = s.CreateGameObject("Body");
      body->SetTag("Player");
      auto* gate = s.CreateGameObject("Gate")->AddComponent<SpawnActivator>();
      for (auto [name, at] :
           {std::pair{"BehindTheDoor", Vector3{5, 0, 8}}, std::pair{"OnTheIsland", Vector3{40, 0, 0}}}) {
        GameObject* p = s.CreateGameObject(name);
        p->transform.SetPosition(at);
        gate->spawnPoint.emplace_back(p);
      }
      auto volume = [&s](const char* name, Vector3 at) {
        GameObject* go = s.CreateGameObject(name);
        go->transform.SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetCenter({0, 1, 0});
        box->SetSize({2, 2, 2});
        return go;
      };
      volume("GiftBehindTheDoor", {0, 0, 8})->AddComponent<messageGift>();
      volume("RockOnTheIsland", {40, 0, 0})->AddComponent<FindRocks>();
    });
    ASSERT_TRUE(e.LoadScene("Islands"));
    e.Run(0.1);
    std::string all = Lines(CheckScene(e));
    for (const char* expected : {"OnTheIsland cannot be reached", "rock RockOnTheIsland cannot be reached",
                                 "FindRocks.GrabButton is empty", "messageGift.button is empty"})
      EXPECT_NE(all.find(expected), std::string::npos) << expected << " missing from:\n" << all;
    // Behind a door counts as reachable; behind a plain wall it does not.
    for (const char* behind : {": BehindTheDoor cannot", "GiftBehindTheDoor cannot"})
      EXPECT_EQ(all.find(behind) == std::string::npos, marked) << behind << ":\n" << all;
    // The door is closed again afterwards.
    EXPECT_TRUE(e.Find("Door_Test")->ActiveSelf());
  }
}

// A map's sounds are synthesized once per process: loading it again, or in another engine, makes
// no clip, and the sounds are the same clips as the first load's.
TEST(SceneCheck, AMapLoadedAgainSynthesizesNoSound) {
  for (const char* map : {"UFPS_SkyCity", "Map_v2"}) {
    SCOPED_TRACE(map);
    Engine first;
    scenes::RegisterAll(first);
    first.log.echoLevel = LogLevel::Error;
    ASSERT_TRUE(first.LoadScene(map));
    first.Frame(0.02);
    const Spawneador* spawner = first.FindObjectOfType<Spawneador>(true);
    ASSERT_TRUE(spawner && spawner->start);
    const AudioClip* start = spawner->start.get();
    const std::size_t made = SoundSynth::ClipsMade();
    ASSERT_TRUE(first.LoadScene(map));
    first.Frame(0.02);
    EXPECT_EQ(SoundSynth::ClipsMade(), made);
    Engine second;
    second.log.echoLevel = LogLevel::Error;
    scenes::RegisterAll(second);
    ASSERT_TRUE(second.LoadScene(map));
    second.Frame(0.02);
    EXPECT_EQ(SoundSynth::ClipsMade(), made);
    const Spawneador* again = second.FindObjectOfType<Spawneador>(true);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->start.get(), start);
  }
}
