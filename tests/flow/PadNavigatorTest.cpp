// The menus played with a game controller: a visible focus, moved by the d-pad, A presses, B goes
// back; in the main menu and in the pause panel.
#include "flow/PadNavigator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "flow/Menu.h"
#include "flow/PauseMenu.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "scenes/SceneList.h"
#include "scenes/menu/MenuScene.h"
#include "tests/support/PlayerScene.h"

using namespace platform;

namespace {

void Press(Engine& e, KeyCode k) {
  e.Service<Input>().FeedKey(k, true);
  e.Frame(1.0 / 60.0);
  e.Service<Input>().FeedKey(k, false);
  e.Frame(1.0 / 60.0);
}

bool Under(const GameObject* go, const GameObject* root) { return go && go->transform.IsChildOf(&root->transform); }

// Moves the focus with the d-pad toward the named control until it rests on it (a bounded walk,
// as a player steers by what he sees).
bool FocusOn(Engine& e, PadNavigator& nav, const char* name) {
  GameObject* target = e.Find(name);
  if (!target) return false;
  auto centre = [](GameObject* go) {
    const Rect r = go->GetComponent<UIRect>()->ScreenRect();
    return Vector2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  };
  for (int i = 0; i < 24 && nav.Focused() != target; ++i) {
    if (!nav.Focused()) {
      Press(e, KeyCode::PadDown);
      continue;
    }
    const Vector2 d = centre(target) - centre(nav.Focused());
    Press(e, std::fabs(d.x) > std::fabs(d.y) ? (d.x > 0 ? KeyCode::PadRight : KeyCode::PadLeft)
                                             : (d.y > 0 ? KeyCode::PadUp : KeyCode::PadDown));
  }
  return nav.Focused() == target;
}

TEST(PadNavigator, TheMainMenuIsPlayedWithThePad) {
  Engine e;
  e.log.echoLevel = LogLevel::Error;
  // Every scene known, so both map cards can be chosen.
  scenes::RegisterAll(e);
  scenes::MenuObjects menu;
  e.scenes.Register("Menu", [&](Engine& en) { menu = scenes::BuildMenu(en); });
  e.LoadScene("Menu");
  e.Frame(1.0 / 60.0);
  auto* nav = e.Find("MenuCanvas")->GetComponent<PadNavigator>();
  ASSERT_NE(nav, nullptr);
  GameObject* highlight = nav->highlight->gameObject;
  EXPECT_FALSE(highlight->ActiveInHierarchy()) << "no focus shown before the pad is used";

  Press(e, KeyCode::PadDown);
  ASSERT_NE(nav->Focused(), nullptr);
  EXPECT_TRUE(highlight->ActiveInHierarchy());
  ASSERT_TRUE(FocusOn(e, *nav, "PlayMenuButton"));
  // The highlight lies over the focused control.
  const Rect f = nav->Focused()->GetComponent<UIRect>()->ScreenRect();
  const Rect h = highlight->GetComponent<UIRect>()->ScreenRect();
  EXPECT_TRUE(h.x <= f.x && h.y <= f.y && h.x + h.width >= f.x + f.width && h.y + h.height >= f.y + f.height);

  Press(e, KeyCode::PadA);
  GameObject* levels = menu.menu->LevelsPanel.get();
  ASSERT_TRUE(levels->ActiveInHierarchy());
  // The panel's controls take the focus; the map chosen with A brings up PLAY.
  ASSERT_TRUE(FocusOn(e, *nav, "SkyCityButton"));
  EXPECT_TRUE(Under(nav->Focused(), levels));
  Press(e, KeyCode::PadA);
  EXPECT_EQ(menu.menu->SceneName, "UFPS_SkyCity");
  EXPECT_TRUE(menu.menu->playButton->gameObject->ActiveInHierarchy());
  Press(e, KeyCode::PadB);
  EXPECT_FALSE(levels->ActiveInHierarchy());
}

TEST(PadNavigator, ThePausePanelAndItsOptionsArePlayedWithThePad) {
  testing_support::PlayerScene s;
  Engine& e = s.engine;
  PauseMenu* pause = s.rig.pause;
  Press(e, KeyCode::PadY);
  ASSERT_TRUE(pause->IsPaused());
  auto* nav = e.Find("PauseCanvas")->GetComponent<PadNavigator>();
  Press(e, KeyCode::PadDown);
  ASSERT_TRUE(FocusOn(e, *nav, "OptionsButton"));
  Press(e, KeyCode::PadA);
  ASSERT_TRUE(pause->OptionsPanel->ActiveInHierarchy());
  Press(e, KeyCode::PadB);
  EXPECT_FALSE(pause->OptionsPanel->ActiveInHierarchy());
  EXPECT_TRUE(pause->Panel->ActiveInHierarchy());
  Press(e, KeyCode::PadB);  // the pause panel's way back is Continue
  EXPECT_FALSE(pause->IsPaused());
}

}  // namespace
