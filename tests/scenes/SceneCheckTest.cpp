#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "player/FirstPersonController2.h"
#include "scenes/SceneList.h"
#include "tests/scenes/SceneChecker.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"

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
    body->tag = "Player";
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
