#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flow/DataCatcherController.h"
#include "flow/MapCard.h"
#include "flow/Menu.h"
#include "platform/ads/Adverts.h"
#include "platform/ads/FakeAdService.h"
#include "platform/app/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/render/ScenePictures.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "scenes/SceneList.h"
#include "scenes/menu/MenuScene.h"
#include "zombies/Spawneador.h"

using namespace platform;

namespace {

// The menu scene as built, and small stand-in maps whose spawners start on Medium, so that a
// difficulty left alone can be told apart from one written.
struct MenuFixture {
  Engine e;
  bool hangarBuilt;

  explicit MenuFixture(bool hangar = false, scenes::MenuLinks links = {}) : hangarBuilt(hangar) {
    e.log.echoLevel = LogLevel::Error;
    // Adverts that load and show without a card: the menu's own paths are under test here.
    e.Service<Adverts>().Use<FakeAdService>();
    e.scenes.Register("Menu", [links](Engine& en) { scenes::BuildMenu(en, links); });
    auto map = [](Engine& en) {
      auto* s = en.CreateGameObject("Spawner")->AddComponent<Spawneador>();
      s->levelMode = Spawneador::Medium;
      s->SetEnabled(false);  // the spawner's own round logic is not under test here
    };
    e.scenes.Register("UFPS_SkyCity", map);
    if (hangar) e.scenes.Register("Map_v2", map);
    e.LoadScene("Menu");
    PastTheAdvertLink();
  }
  // The play button shows the interstitial, which starts the map once the activator has linked the
  // advertising controller to the menu, 6 s into the scene.
  void PastTheAdvertLink() { e.Run(6.05); }
  ~MenuFixture() { DataCatcherController::instance = nullptr; }

  Menu* menu() { return e.FindWithTag("Menu")->GetComponent<Menu>(); }
  Button* button(const char* name) {
    GameObject* go = nullptr;
    for (GameObject* g : e.AllObjects())
      if (g->name == name && (!go || g->ActiveInHierarchy())) go = g;
    return go ? go->GetComponent<Button>() : nullptr;
  }
  // Inside a frame, as a tap would be: a scene load asked for by a click waits for the frame's end.
  void Click(const char* name) {
    Ref<Button> b = button(name);
    ASSERT_TRUE(b) << name;
    e.Post([b] {
      if (b) b->Click();
    });
    e.Run(0.05);
  }
  // A finger's tap, as the player's: down for a frame, then up.
  void Tap(Vector2 p) {
    Input& in = e.Service<Input>();
    in.FeedTouch(0, TouchAction::Down, p);
    e.Run(1.0 / 60.0);
    in.FeedTouch(0, TouchAction::Up, p);
    e.Run(1.0 / 60.0);
  }
  void Tap(const char* name) {
    Button* b = button(name);
    ASSERT_TRUE(b) << name;
    Tap(b->GetComponent<UIRect>()->ScreenRect().center());
  }
  // Opens the difficulty dropdown and taps the row of that text.
  void TapDifficulty(const std::string& text) {
    Dropdown* dd = menu()->levelDropdown.get();
    Tap(dd->GetComponent<UIRect>()->ScreenRect().center());
    ASSERT_TRUE(dd->IsExpanded());
    for (int i = 0; i < static_cast<int>(dd->options.size()); ++i)
      if (dd->options[static_cast<std::size_t>(i)].text == text) Tap(dd->OptionRect(i).center());
  }
  Spawneador::SceneDifficult Level() { return e.Find("Spawner")->GetComponent<Spawneador>()->levelMode; }
};

}  // namespace

// The dropdown's last choice before the play button decides the map's difficulty; left alone, the
// map keeps its own.
TEST(Menu, DifficultyChosenInTheMenuReachesTheMap) {
  const struct {
    std::vector<int> options;  // none: dropdown untouched
    Spawneador::SceneDifficult expected;
  } cases[] = {{{2}, Spawneador::Hard}, {{2, 0}, Spawneador::Easy}, {{}, Spawneador::Medium}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.size());
    MenuFixture f;
    Menu* m = f.menu();
    ASSERT_FALSE(m->playButton->gameObject->ActiveSelf());
    f.Click("PlayMenuButton");
    ASSERT_TRUE(m->LevelsPanel->ActiveSelf());
    for (int o : c.options) m->levelDropdown->SetValue(o);
    f.Click("SkyCityButton");
    EXPECT_TRUE(m->playButton->gameObject->ActiveSelf());
    f.Click("PlayButton");
    ASSERT_EQ(f.e.ActiveSceneName(), "UFPS_SkyCity");
    EXPECT_EQ(f.Level(), c.expected);
  }
}

// After a game the menu binds to the carrier that survived; its second carrier removes itself (and
// its bare object), and the new choice reaches the next map.
TEST(Menu, SecondVisitUsesTheSurvivingCarrier) {
  MenuFixture f;
  DataCatcherController* first = DataCatcherController::instance.get();
  ASSERT_NE(first, nullptr);
  f.menu()->levelDropdown->SetValue(2);
  f.Click("PlayMenuButton");
  f.Click("SkyCityButton");
  f.Click("PlayButton");
  ASSERT_EQ(f.Level(), Spawneador::Hard);

  f.e.LoadScene("Menu");
  f.PastTheAdvertLink();
  EXPECT_EQ(f.menu()->dataCatcher.get(), first);
  EXPECT_EQ(f.e.FindObjectsOfType<DataCatcherController>().size(), 1u);
  int adios = 0;
  for (GameObject* g : f.e.AllObjects()) adios += g->name == "adios";
  EXPECT_EQ(adios, 1);
  f.menu()->levelDropdown->SetValue(1);
  f.menu()->levelDropdown->SetValue(0);
  f.Click("PlayMenuButton");
  f.Click("SkyCityButton");
  f.Click("PlayButton");
  ASSERT_EQ(f.e.ActiveSceneName(), "UFPS_SkyCity");
  EXPECT_EQ(f.Level(), Spawneador::Easy);
}

TEST(Menu, PlayBeforeChoosingAMapDoesNothing) {
  MenuFixture f;
  Menu* m = f.menu();
  m->ReadSelectedLevel();
  f.e.Run(0.05);
  EXPECT_EQ(f.e.ActiveSceneName(), "Menu");
  EXPECT_FALSE(m->text->ActiveSelf());
}

// The second map is offered only once it is part of the build; until then its choice cannot be
// taken and, called anyway, loads nothing.
TEST(Menu, SecondMapOnlyWhenItIsBuilt) {
  {
    MenuFixture f(false);
    Button* hangar = f.button("HangarButton");
    ASSERT_NE(hangar, nullptr);
    EXPECT_FALSE(hangar->interactable);
    f.menu()->selectHangar();
    f.menu()->ReadSelectedLevel();
    f.e.Run(0.05);
    EXPECT_EQ(f.e.ActiveSceneName(), "Menu");
    EXPECT_FALSE(f.menu()->text->ActiveSelf());
  }
  {
    MenuFixture f(true);
    EXPECT_TRUE(f.button("HangarButton")->interactable);
    f.Click("PlayMenuButton");
    f.menu()->levelDropdown->SetValue(2);
    f.Click("HangarButton");
    f.Click("PlayButton");
    EXPECT_EQ(f.e.ActiveSceneName(), "Map_v2");
    EXPECT_EQ(f.Level(), Spawneador::Hard);
  }
}

// Through the screen: taps on the menu's buttons and on the dropdown's rows.
TEST(Menu, PlayedWithTouches) {
  MenuFixture f;
  f.Tap("PlayMenuButton");
  f.TapDifficulty("Hard");
  EXPECT_EQ(f.menu()->levelDropdown->Value(), 2);
  EXPECT_EQ(DataCatcherController::instance->levelString, "Hard");
  f.Tap("SkyCityButton");
  f.Tap("PlayButton");
  EXPECT_EQ(f.e.ActiveSceneName(), "UFPS_SkyCity");
  EXPECT_EQ(f.Level(), Spawneador::Hard);
}

// Back in the menu after a game on Hard, the dropdown says "Hard"; picking the "Easy" it then
// offers is a change, and the next map plays Easy.
TEST(Menu, SecondVisitShowsTheChoiceTheCarrierHolds) {
  MenuFixture f;
  f.Tap("PlayMenuButton");
  f.TapDifficulty("Hard");
  f.Tap("SkyCityButton");
  f.Tap("PlayButton");
  ASSERT_EQ(f.Level(), Spawneador::Hard);
  f.e.LoadScene("Menu");
  f.PastTheAdvertLink();
  f.Tap("PlayMenuButton");
  Dropdown* dd = f.menu()->levelDropdown.get();
  EXPECT_EQ(dd->captionText->text, "Hard");
  f.TapDifficulty("Easy");
  EXPECT_EQ(DataCatcherController::instance->levelString, "Easy");
  f.Tap("SkyCityButton");
  f.Tap("PlayButton");
  ASSERT_EQ(f.e.ActiveSceneName(), "UFPS_SkyCity");
  EXPECT_EQ(f.Level(), Spawneador::Easy);
}

TEST(Menu, PanelsOpenAndCloseAsTheirButtonsSay) {
  MenuFixture f;
  Menu* m = f.menu();
  m->TutorialP1();
  EXPECT_TRUE(m->TutorialPanel1->ActiveSelf());
  m->TutorialP2();
  EXPECT_FALSE(m->TutorialPanel1->ActiveSelf());
  EXPECT_TRUE(m->TutorialPanel2->ActiveSelf());
  m->TutorialP4();
  EXPECT_FALSE(m->TutorialPanel2->ActiveSelf());
  EXPECT_TRUE(m->TutorialPanel4->ActiveSelf());
  m->TutorialP3();
  EXPECT_FALSE(m->TutorialPanel4->ActiveSelf());
  EXPECT_TRUE(m->TutorialPanel3->ActiveSelf());
  m->Credits();
  m->Question();
  m->Donate();
  m->ShowBugPanel();
  m->ShowLevelPanel();
  EXPECT_TRUE(m->textObject->ActiveSelf());
  f.e.Run(3.0);
  // The credits are rolling: the text has moved up from where it waits.
  EXPECT_GT(m->textObject->transform.Find("Box/CreditsText")->LocalPosition().y, -100.0f);
  m->ReturnToMenu();
  for (GameObject* p : {m->LevelsPanel.get(), m->textObject.get(), m->DonatePanel.get(), m->TutorialPanel1.get(),
                        m->TutorialPanel2.get(), m->TutorialPanel3.get(), m->TutorialPanel4.get(),
                        m->QuestionPanel.get()})
    EXPECT_FALSE(p->ActiveSelf()) << p->name;
  EXPECT_TRUE(m->bugPanel->ActiveSelf());
  m->HideBugPanel();
  EXPECT_FALSE(m->bugPanel->ActiveSelf());
  f.Click("ExitButton");
  EXPECT_TRUE(f.e.QuitRequested());
}

// Each map is a card: a picture of the scene asked of the front end, the name players see and a
// line; a tap on a card chooses its scene (by its scene name) and lights that card alone.
TEST(Menu, MapCardsPictureEachMapAndLightTheChosenOne) {
  MenuFixture f(true);
  Input& in = f.e.Service<Input>();
  auto tap = [&](const char* name) {
    Rect r = f.button(name)->GetComponent<UIRect>()->ScreenRect();
    const Vector2 p{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    in.FeedTouch(0, TouchAction::Down, p);
    f.e.Run(1.0 / 60.0);
    in.FeedTouch(0, TouchAction::Up, p);
    f.e.Run(1.0 / 60.0);
  };
  const auto& asked = f.e.Service<ScenePictures>().Requests();
  ASSERT_EQ(asked.size(), 2u);
  const struct {
    const char* button;
    const char* scene;
    const char* title;
  } cards[] = {{"SkyCityButton", "UFPS_SkyCity", "Sky City"}, {"HangarButton", "Map_v2", "The Hangar"}};
  for (std::size_t i = 0; i < 2; ++i) {
    Transform* card = f.button(cards[i].button)->transform;
    EXPECT_EQ(asked[i].scene, cards[i].scene);
    EXPECT_EQ(card->Find("Picture")->gameObject->GetComponent<Image>()->sprite, asked[i].Sprite());
    EXPECT_EQ(card->Find("Title")->gameObject->GetComponent<Text>()->text, cards[i].title);
    EXPECT_FALSE(card->Find("Line")->gameObject->GetComponent<Text>()->text.empty());
    EXPECT_FALSE(card->gameObject->GetComponent<MapCard>()->IsChosen()) << "nothing is chosen before a tap";
  }
  tap("PlayMenuButton");
  for (std::size_t i : {0u, 1u, 0u}) {
    tap(cards[i].button);
    EXPECT_EQ(f.menu()->SceneName, cards[i].scene);
    for (std::size_t k = 0; k < 2; ++k) {
      MapCard* card = f.button(cards[k].button)->GetComponent<MapCard>();
      EXPECT_EQ(card->IsChosen(), k == i) << cards[k].button;
      EXPECT_EQ(card->frame->color, k == i ? card->chosenColor : card->otherColor);
    }
  }
}

// Every panel is modal: while one is open, taps on the buttons behind it ("?", "Report a bug",
// the main buttons) open nothing, so panels never stack; closed, those buttons work again.
TEST(Menu, PanelsAreModalUntilClosed) {
  MenuFixture f;
  Menu* m = f.menu();
  Input& in = f.e.Service<Input>();
  auto tap = [&](Vector2 p) {
    in.FeedTouch(0, TouchAction::Down, p);
    f.e.Run(1.0 / 60.0);
    in.FeedTouch(0, TouchAction::Up, p);
    f.e.Run(1.0 / 60.0);
  };
  std::vector<std::pair<const char*, Vector2>> behind;
  for (const char* name : {"QuestionButton", "BugButton", "PlayMenuButton", "TutorialButton", "CreditsButton",
                           "DonateButton", "ExitButton"}) {
    Rect r = f.button(name)->GetComponent<UIRect>()->ScreenRect();
    behind.emplace_back(name, Vector2{r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  }
  auto open = [&] {
    int n = 0;
    for (GameObject* p : {m->LevelsPanel.get(), m->textObject.get(), m->DonatePanel.get(), m->TutorialPanel1.get(),
                          m->QuestionPanel.get(), m->bugPanel.get()})
      n += p->ActiveSelf();
    return n;
  };
  const struct {
    const char* opener;
    GameObject* panel;
  } panels[] = {{"PlayMenuButton", m->LevelsPanel.get()}, {"TutorialButton", m->TutorialPanel1.get()},
                {"CreditsButton", m->textObject.get()},   {"DonateButton", m->DonatePanel.get()},
                {"QuestionButton", m->QuestionPanel.get()}, {"BugButton", m->bugPanel.get()}};
  for (const auto& p : panels) {
    SCOPED_TRACE(p.opener);
    for (const auto& [name, at] : behind)
      if (name == std::string(p.opener)) tap(at);
    ASSERT_TRUE(p.panel->ActiveSelf());
    // What a finger finds there is the panel's own control or nothing at all; where nothing, a tap
    // changes nothing.
    for (const auto& [name, at] : behind) {
      GameObject* hit = f.e.Service<UISystem>().ReceiverAt(at);
      bool own = false;
      for (Transform* t = hit ? &hit->transform : nullptr; t && !own; t = t->Parent()) own = t->gameObject == p.panel;
      EXPECT_TRUE(!hit || own) << name << " is live behind the panel";
      if (!hit) tap(at);
    }
    EXPECT_EQ(open(), 1) << "a tap behind the open panel opened or closed one";
    EXPECT_FALSE(f.e.QuitRequested());
    m->ReturnToMenu();
    m->HideBugPanel();
    EXPECT_EQ(open(), 0);
  }
}

// On a phone (2400 x 1080 at 420 dpi) the menu's buttons and the dropdown's rows are at least 48 dp
// tall.
TEST(Menu, ButtonsAndDropdownRowsAreFingerSizedOnAPhone) {
  MenuFixture f;
  f.e.Service<Application>().screen = {2400, 1080, 420.0f};
  const float minimum = 48.0f * 420.0f / 160.0f;
  Menu* m = f.menu();
  m->ShowLevelPanel();
  f.e.Run(0.05);
  for (const char* name : {"PlayMenuButton", "TutorialButton", "CreditsButton", "DonateButton", "ExitButton",
                           "QuestionButton", "BugButton", "SkyCityButton", "HangarButton", "LevelDropdown",
                           "BackButton"}) {
    GameObject* go = nullptr;
    for (GameObject* g : f.e.AllObjects())
      if (g->name == name && (!go || g->ActiveInHierarchy())) go = g;
    ASSERT_NE(go, nullptr) << name;
    EXPECT_GE(go->GetComponent<UIRect>()->ScreenRect().height, minimum) << name;
  }
  m->levelDropdown->Show();
  for (int i = 0; i < 3; ++i) EXPECT_GE(m->levelDropdown->OptionRect(i).height, minimum) << "dropdown row " << i;
}

// Only a web address from the game's settings is ever opened; an empty setting does nothing.
TEST(Menu, LinksOpenOnlyWhatTheSettingsList) {
  scenes::MenuLinks links;
  links.paypal = "https://example.org/donate";
  links.itchio = "file:///etc/passwd";  // not a web page: refused when the settings are read
  MenuFixture f(false, links);
  Application& app = f.e.Service<Application>();
  Menu* m = f.menu();
  m->OpenPaypalLink();
  m->OpenItchioLink();
  m->OpenMercadoPagoLink();
  m->youTubeChannelLink = "https://example.org/not-in-the-settings";
  m->OpenYouTubeChannelLink();
  ASSERT_EQ(app.OpenedLinks().size(), 1u);
  EXPECT_EQ(app.OpenedLinks()[0], "https://example.org/donate");
  EXPECT_FALSE(app.OpenURL("ftp://example.org/donate"));
}

// The game as shipped: the application's first scene is this menu, and its way into the first map.
TEST(Menu, GameStartsInTheMenu) {
  Engine e;
  e.log.echoLevel = LogLevel::Error;
  scenes::RegisterAll(e);
  ASSERT_TRUE(e.LoadScene(scenes::kFirstScene));
  e.Run(1.0);
  ASSERT_EQ(e.ActiveSceneName(), "Menu");
  Menu* m = e.FindWithTag("Menu")->GetComponent<Menu>();
  m->ShowLevelPanel();
  m->levelDropdown->SetValue(1);
  m->selectSkyCity();
  m->ReadSelectedLevel();
  e.Run(0.1);
  EXPECT_EQ(e.ActiveSceneName(), "UFPS_SkyCity");
  EXPECT_EQ(e.Find("Spawner")->GetComponent<Spawneador>()->levelMode, Spawneador::Medium);
  EXPECT_NE(e.FindWithTag("Player"), nullptr);
  DataCatcherController::instance = nullptr;
}

// The menu plays its music in the music group: the music volume silences it, the effects volume
// does not.
TEST(Menu, MusicPlaysInTheMusicGroup) {
  MenuFixture f;
  Audio& audio = f.e.Service<Audio>();
  CaptureOutput& out = audio.Capture();
  auto loudness = [&] {
    out.Clear();
    audio.Render(4410);
    float peak = 0.0f;
    for (float v : out.Samples()) peak = std::max(peak, std::abs(v));
    return peak;
  };
  EXPECT_GT(loudness(), 0.05f);
  audio.effectsVolume = 0.0f;
  EXPECT_GT(loudness(), 0.05f);
  audio.musicVolume = 0.0f;
  EXPECT_EQ(loudness(), 0.0f);
}

// The tutorial's key list is the keyboard's: a phone (the touch screen in use) does not show it,
// a key brings it back and a touch takes it away again.
TEST(Menu, TheTutorialKeyListShowsForTheKeyboardOnly) {
  MenuFixture f;
  Menu* m = f.menu();
  m->TutorialP1();
  f.e.Run(0.05);
  GameObject* list = m->TutorialPanel1->transform.Find("Box/KeyList")->gameObject;
  EXPECT_FALSE(list->ActiveInHierarchy());
  Input& in = f.e.Service<Input>();
  in.FeedKey(KeyCode::K, true);
  f.e.Run(0.05);
  in.FeedKey(KeyCode::K, false);
  f.e.Run(0.05);
  EXPECT_TRUE(list->ActiveInHierarchy());
  EXPECT_NE(list->transform.Find("KeysLeft")->gameObject->GetComponent<Text>()->text.find("Reload"), std::string::npos);
  in.FeedTouch(3, TouchAction::Down, {5, 5});
  f.e.Run(0.05);
  in.FeedTouch(3, TouchAction::Up, {5, 5});
  f.e.Run(0.05);
  EXPECT_FALSE(list->ActiveInHierarchy());
}
