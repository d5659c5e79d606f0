#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/FPSController.h"
#include "flow/GameOverCard.h"
#include "flow/PauseMenu.h"
#include "flow/death_cam.h"
#include "platform/ads/Adverts.h"
#include "platform/ads/OfflineAdService.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/anim/Animation.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/Player.h"
#include "player/PromptKeys.h"
#include "quest/PutTheSphere.h"
#include "tests/support/MapGame.h"
#include "scenes/SceneList.h"
#include "shop/BebidasXD.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "weapons/knife.h"
#include "zombies/Enemy.h"
#include "zombies/InstaKill.h"
#include "zombies/Spawneador.h"

using namespace platform;

namespace {

const char* const kMaps[] = {"UFPS_SkyCity", "Map_v2"};

// A map game with the ways out of it this file walks.
struct MapGame : testing_support::MapGame {
  using testing_support::MapGame::MapGame;
  void Die() {
    player->vida = 0;
    Steps(2);
  }
  death_cam* Camera() { return e.FindObjectOfType<death_cam>(); }
  OfflineAdService& Ads() { return dynamic_cast<OfflineAdService&>(e.Service<Adverts>().Service()); }
  bool WantsCursor() { return e.Service<Application>().WantsCursor(); }
  std::vector<Vector3> Zombies() {
    std::vector<Vector3> at;
    for (Enemy* z : e.FindObjectsOfType<Enemy>()) at.push_back(z->transform->Position());
    return at;
  }
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect ScreenRect(GameObject* go) { return go->GetComponent<UIRect>()->ScreenRect(); }

}  // namespace

// The reviving text sits where nothing else is: with no advert to watch, its "no connection" line
// shows over the statistics panel of a permanent death, and during a Chance revival over the HUD's
// pause button and frame counter.
TEST(LeavingAGame, TheRevivingTextCoversNeitherTheStatisticsNorTheHud) {
  for (const char* map : kMaps) {
    SCOPED_TRACE(map);
    MapGame g(map, true, true);
    g.Die();
    g.Key(KeyCode::Return);
    ASSERT_EQ(g.player->revivingText->text, "You don't have connection to Internet");
    GameObject* said = g.player->revivingText->gameObject;
    ASSERT_TRUE(said->ActiveInHierarchy() && g.player->panel->ActiveInHierarchy());
    EXPECT_FALSE(Overlap(ScreenRect(said), ScreenRect(g.player->panel.get())));

    MapGame c(map);
    c.player->hasChance = true;
    c.Die();
    ASSERT_GT(c.StepsUntil([&] { return c.e.Find("Canvas") != nullptr; }, 300), 0);
    GameObject* reviving = c.player->revivingText->gameObject;
    ASSERT_TRUE(reviving->ActiveInHierarchy());
    for (const char* hud : {"PauseButton", "FPSText"}) {
      GameObject* go = c.e.Find(hud);
      ASSERT_NE(go, nullptr) << hud;
      EXPECT_FALSE(Overlap(ScreenRect(reviving), ScreenRect(go))) << hud;
    }
  }
}

// Enter accepts the revival offer; the rewarded card then covers a game that stands still (zombies,
// sounds, the death's own clock) until its cross is tapped, and the revival runs its course in game
// time after it, at the respawn point. The pointer is free while a panel wants a click.
TEST(LeavingAGame, AdvertRevivalWaitsForItsCardOnEveryMap) {
  for (const char* map : kMaps) {
    SCOPED_TRACE(map);
    MapGame g(map);
    g.Steps(300);  // zombies are up and coming
    EXPECT_FALSE(g.WantsCursor()) << "play takes the mouse";
    g.Die();
    ASSERT_TRUE(g.e.Find("AdPanel")) << "the revival offer";
    EXPECT_TRUE(g.WantsCursor()) << "the offer takes a click";
    g.Key(KeyCode::Return);
    ASSERT_NE(g.Ads().Card(), nullptr) << "Enter watches the advert";
    EXPECT_FALSE(g.e.Find("AdPanel"));
    EXPECT_TRUE(g.WantsCursor()) << "the card takes a click";
    const std::vector<Vector3> zombies = g.Zombies();
    const double clock = g.e.time.time;
    std::vector<std::pair<AudioSource*, float>> sounds;
    for (AudioSource* s : g.e.FindObjectsOfType<AudioSource>())
      if (s->IsPlaying()) sounds.emplace_back(s, s->PlaybackTime());
    ASSERT_FALSE(sounds.empty()) << "the zombies are heard";
    g.Steps(4 * 50);
    EXPECT_EQ(g.e.time.time, clock);
    EXPECT_EQ(g.Camera()->m, 0.0);
    EXPECT_TRUE(g.player->murio);
    EXPECT_TRUE(g.Zombies() == zombies) << "nobody moves under the card";
    for (auto [s, t] : sounds) EXPECT_EQ(s->PlaybackTime(), t) << s->gameObject->name << " stands where it was";
    ASSERT_GT(g.StepsUntil([&] { return g.Ads().CloseButton()->gameObject->ActiveSelf(); }, 200), 0);
    g.Tap("Close");
    EXPECT_EQ(g.Ads().Card(), nullptr);
    EXPECT_FALSE(g.WantsCursor()) << "nothing to click while he comes back";
    const int revived = g.StepsUntil([&] { return !g.player->murio; }, 400);
    EXPECT_NEAR(revived, 5 * 50, 2) << "the Chance revival's five seconds, after the card";
    EXPECT_EQ(g.player->vida, 80);
    EXPECT_TRUE(g.player->gameObject->transform.Position() == g.player->initPlayerPos);
  }
}

// Esc gives up: the statistics and the game-over card with the round reached and the time survived.
// Left alone, the interstitial at 23 s holds the game until it is closed, then the menu loads; the
// card's own button goes to the menu at once.
TEST(LeavingAGame, GivingUpShowsTheGameOverCardAndItsWaysToTheMenu) {
  for (bool button : {false, true}) {
    SCOPED_TRACE(button ? "main menu button" : "left alone");
    MapGame g("UFPS_SkyCity");
    g.Steps(20 * 50);
    const int round = g.e.Find("Spawner")->GetComponent<Spawneador>()->ronda;
    const double died = g.e.time.time;
    g.Die();
    g.Key(KeyCode::Escape);
    EXPECT_FALSE(g.e.Find("AdPanel"));
    EXPECT_TRUE(g.player->panel->ActiveSelf());
    ASSERT_TRUE(g.e.Find("GameOverCard"));
    auto* card = g.e.FindObjectOfType<GameOverCard>();
    EXPECT_EQ(card->roundText->text, std::to_string(round));
    EXPECT_EQ(card->timeText->text, MinutesAndSeconds(died));
    EXPECT_EQ(card->timeText->text, "0:21");
    EXPECT_TRUE(g.WantsCursor());
    if (button) {
      g.Tap("MainMenuButton");
      EXPECT_EQ(g.e.ActiveSceneName(), "Menu");
      continue;
    }
    ASSERT_GT(g.StepsUntil([&] { return g.Ads().Card() != nullptr; }, 24 * 50), 0);
    g.Steps(10 * 50);
    EXPECT_EQ(g.e.ActiveSceneName(), "UFPS_SkyCity") << "the menu waits for the card";
    ASSERT_GT(g.StepsUntil([&] { return g.Ads().CloseButton()->gameObject->ActiveSelf(); }, 200), 0);
    g.Tap("Close");
    const int menu = g.StepsUntil([&] { return g.e.ActiveSceneName() == "Menu"; }, 200);
    EXPECT_NEAR(menu, 50, 2) << "the menu a second after the interstitial, in game time";
  }
}

// "Main menu" on the pause panel ends the game without the death camera, on every map; a page that
// cannot close itself offers no Exit, there or in the menu.
TEST(LeavingAGame, PausePanelMainMenuAndNoExitWhereNothingCanQuit) {
  for (const char* map : kMaps) {
    for (bool canQuit : {true, false}) {
      SCOPED_TRACE(std::string(map) + (canQuit ? "" : " in a browser"));
      MapGame g(map, canQuit);
      g.Tap("PauseButton");
      EXPECT_TRUE(g.WantsCursor());
      EXPECT_EQ(g.e.Find("ExitButton") != nullptr, canQuit);
      g.Tap("MainMenuButton");
      EXPECT_EQ(g.e.ActiveSceneName(), "Menu");
      EXPECT_EQ(g.Camera(), nullptr) << "no death camera";
      EXPECT_FLOAT_EQ(g.e.time.timeScale, 1.0f);
      EXPECT_EQ(g.e.Find("ExitButton") != nullptr, canQuit);
    }
  }
}

// Left through the pause panel in the middle of anything, a game leaves nothing to the next one on
// the other map, chosen in the menu with another difficulty: the clock runs, nothing is paused or
// wants the pointer, no gun fires or aims, no hand holds a grenade or the knife, no prompt or
// power-up icon shows, the map's sounds are gone, and the finger still held from the last game
// does nothing when it lifts.
TEST(LeavingAGame, NothingOfAGameLeftFromThePauseReachesTheNextMap) {
  struct Case {
    const char* what;
    std::function<void(MapGame&)> begin;
  };
  const Case cases[] = {
      {"a round", [](MapGame& g) { g.Steps(400); }},
      {"an insta-kill", [](MapGame& g) {
         Enemy* main = g.e.Find("Zombie_Fixed")->GetComponent<Enemy>();
         for (const auto& drop : main->powerUps)
           if (drop && drop->name == "InstaKill")
             g.e.Instantiate(*drop, g.player->gameObject->transform.Position(), Quaternion{});
         g.Steps(100);
         ASSERT_TRUE(g.e.Find("Spawner")->GetComponent<Spawneador>()->instaKillEnabled);
       }},
      {"fire held", [](MapGame& g) {
         g.Tap("SwitchButton");
         g.Steps(20);
         g.in.FeedTouch(1, TouchAction::Down, g.At("FireButton"));
         g.Steps(10);
         ASSERT_TRUE(g.player->weapon->Active()->isAutoShoot);
       }},
      {"aiming", [](MapGame& g) { g.Tap("AimButton"); g.Steps(30); }},
      {"a grenade wound up", [](MapGame& g) {
         g.Tap("GrenadeButton");
         g.in.FeedTouch(1, TouchAction::Down, g.At("ThrowButton"));
         g.Steps(10);
       }},
      {"a knife swing", [](MapGame& g) {
         g.in.FeedTouch(1, TouchAction::Down, g.At("KnifeButton"));
         g.Steps(5);
       }},
      {"a purchase prompt", [](MapGame& g) {
         for (auto* m : g.e.FindObjectsOfType<BebidasXD>())
           if (m->gameObject->name == "Health") g.StandIn(m);
         ASSERT_FALSE(g.e.FindGameObjectsWithTag(kPromptTag).empty());
       }},
      {"the ritual", [](MapGame& g) {
         auto* pedestal = g.e.FindObjectOfType<PutTheSphere>();
         pedestal->PutSphere = true;
         pedestal->rocks = 4;
         g.StandIn(pedestal);
         g.Tap("RitualButton");
         g.Steps(30);
         ASSERT_TRUE(pedestal->ritual);
       }},
  };
  for (const char* map : kMaps) {
    const std::string other = std::string(map) == "UFPS_SkyCity" ? "Map_v2" : "UFPS_SkyCity";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(map) + ", " + c.what);
      MapGame g(map);
      c.begin(g);
      g.Tap("PauseButton");
      ASSERT_FLOAT_EQ(g.e.time.timeScale, 0.0f);
      g.Tap("MainMenuButton");
      ASSERT_EQ(g.e.ActiveSceneName(), "Menu");
      g.Tap("PlayMenuButton");
      g.Tap(other == "Map_v2" ? "HangarButton" : "SkyCityButton");
      g.Tap("LevelDropdown");
      auto* dropdown = g.e.Find("LevelDropdown")->GetComponent<Dropdown>();
      const Vector2 hard = dropdown->OptionRect(2).center();
      g.in.FeedTouch(0, TouchAction::Down, hard);
      g.Steps(1);
      g.in.FeedTouch(0, TouchAction::Up, hard);
      g.Steps(6 * 50);  // the menu's advertising controller finds the menu 6 s in
      g.Tap("PlayButton");
      ASSERT_EQ(g.e.ActiveSceneName(), other);
      ASSERT_GT(g.StepsUntil([&] { return g.Ads().CloseButton() && g.Ads().CloseButton()->gameObject->ActiveSelf(); }, 400), 0);
      g.Tap("Close");
      g.Steps(30);
      Player* p = g.e.FindObjectOfType<Player>();
      WeaponController* w = p->weapon.get();
      Shooter* gun = w->Active();
      const int mag = gun->CargadorOculto;
      g.in.FeedTouch(1, TouchAction::Up, g.At("FireButton"));
      g.Steps(20);
      EXPECT_EQ(gun->CargadorOculto, mag) << "the old finger fires nothing";
      EXPECT_FLOAT_EQ(g.e.time.timeScale, 1.0f);
      EXPECT_FALSE(g.e.FindObjectOfType<PauseMenu>()->IsPaused());
      EXPECT_FALSE(g.e.Find("PausePanel"));
      EXPECT_FALSE(g.WantsCursor());
      EXPECT_EQ(g.e.Service<Application>().targetFrameRate, -1) << "the pause's frame rate is gone";
      EXPECT_EQ(g.e.Find("Spawner")->GetComponent<Spawneador>()->levelMode, Spawneador::SceneDifficult::Hard);
      EXPECT_FALSE(g.e.Find("Spawner")->GetComponent<Spawneador>()->instaKillEnabled);
      EXPECT_FALSE(g.e.Find("SkullImage") && g.e.Find("SkullImage")->GetComponent<Animation>()->IsPlaying());
      EXPECT_FALSE(gun->isAutoShoot || gun->aim);
      EXPECT_TRUE(gun->gameObject->ActiveSelf());
      EXPECT_FALSE(p->grenadeScript->g);
      EXPECT_FALSE(p->knife->cuchillo->ActiveSelf());
      EXPECT_TRUE(g.e.FindGameObjectsWithTag(kPromptTag).empty()) << "no prompt";
      EXPECT_EQ(g.e.Find("MenuMusic"), nullptr);
    }
  }
}
