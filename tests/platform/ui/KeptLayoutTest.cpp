#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UITestScene.h"

namespace platform {
namespace {

using testing::Recorder;
using testing::UIScene;

// A panel with an image, two children (an image and a button over a receiver-less rectangle with a
// label that takes no hits), a hidden image, and a second canvas above part of it.
struct KeptScene : UIScene {
  GameObject* panel = Element("Panel", 50, 50, 300, 200);
  GameObject* left = Element("Left", 10, 10, 100, 100, panel);
  GameObject* right = Element("Right", 150, 10, 100, 100, panel);
  GameObject* bare = Element("Bare", 120, 120, 60, 60, panel);
  GameObject* hidden = Element("Hidden", 250, 110, 40, 40, panel);
  GameObject* overlayObject = engine.CreateGameObject("Overlay");
  Canvas* overlay = overlayObject->AddComponent<Canvas>();
  GameObject* badge = Element("Badge", 300, 200, 80, 80, overlayObject);
  Image* panelImage = panel->AddComponent<Image>();
  Image* leftImage = left->AddComponent<Image>();
  Button* button = right->AddComponent<Button>();
  Text* bareLabel = bare->AddComponent<Text>();

  KeptScene() {
    badge->AddComponent<Image>();
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    overlay->sortingOrder = 1;
    canvas->scaleWithScreenSize = true;
  }
  UIRect* RectOf(GameObject* go) { return go->GetComponent<UIRect>(); }
};

// What a layout built afresh answers: a second UI system fed the same canvases keeps nothing yet.
std::string Answers(const UISystem& ui) {
  // Samples 33 columns by 27 rows, 15 pixels apart, and records the hit object and its receiver at
  // each point. A change that slips between the samples goes unseen, so the cases move or resize
  // things by more than that.
  std::string out;
  for (float y = 5; y < 400; y += 15)
    for (float x = 5; x < 500; x += 15) {
      const GameObject* hit = ui.HitAt({x, y});
      const GameObject* receiver = ui.ReceiverAt({x, y});
      out += (hit ? hit->name : "-") + "/" + (receiver ? receiver->name : "-") + " ";
    }
  return out;
}

std::string Fresh(KeptScene& s) {
  UISystem fresh(s.engine);
  // Both canvases are registered whatever their state, so a disabled one has to be skipped by the
  // new system as well.
  fresh.Register(s.canvas);
  fresh.Register(s.overlay);
  return Answers(fresh);
}

struct Change {
  const char* name;
  std::function<void(KeptScene&)> change;
  // Whether the tree's shape changed, so that the kept layout is built again; any other change
  // updates it in place.
  bool rebuilds = false;
};

// Every kind of change a kept layout must see. Some are made in steps with the layout asked in
// between (Answers), so that it has taken in the first step when the next comes.
std::vector<Change> LayoutChanges() {
  return {
      {"object deactivated", [](KeptScene& s) { s.left->SetActive(false); }},
      {"parent deactivated", [](KeptScene& s) { s.panel->SetActive(false); }},
      {"hidden object shown", [](KeptScene& s) { s.hidden->SetActive(true); }},
      {"graphic disabled", [](KeptScene& s) { s.leftImage->SetEnabled(false); }},
      {"graphic stops taking hits", [](KeptScene& s) { s.panelImage->SetRaycastTarget(false); }},
      {"label starts taking hits", [](KeptScene& s) { s.bareLabel->SetRaycastTarget(true); }},
      {"receiver disabled", [](KeptScene& s) { s.button->SetEnabled(false); }},
      {"anchored position", [](KeptScene& s) { s.RectOf(s.left)->SetAnchoredPosition({200, 120}); }},
      {"size", [](KeptScene& s) { s.RectOf(s.left)->SetSizeDelta({30, 30}); }},
      {"anchors", [](KeptScene& s) { s.RectOf(s.panel)->SetAnchorMax({0.5f, 0.5f}); }},
      {"pivot", [](KeptScene& s) { s.RectOf(s.right)->SetPivot({1, 1}); }},
      {"a moved parent takes its children",
       [](KeptScene& s) { s.RectOf(s.panel)->SetAnchoredPosition({120, 20}); }},
      {"child moved, then its parent",
       [](KeptScene& s) {
         s.RectOf(s.left)->SetAnchoredPosition({40, 40});
         s.RectOf(s.panel)->SetSizeDelta({200, 150});
       }},
      {"moved while hidden, then shown",
       [](KeptScene& s) {
         s.hidden->SetActive(false);
         Answers(s.ui);
         s.RectOf(s.hidden)->SetAnchoredPosition({20, 20});
         Answers(s.ui);
         s.hidden->SetActive(true);
       }},
      {"hidden, then its parent moved and it shown",
       [](KeptScene& s) {
         s.left->SetActive(false);
         Answers(s.ui);
         s.RectOf(s.panel)->SetAnchoredPosition({200, 150});
         s.left->SetActive(true);
       }},
      {"a tiny move",
       [](KeptScene& s) {
         // Rounding-size moves are moves too: the left edge leaves the sample point x = 5.
         s.RectOf(s.left)->SetAnchoredPosition({-45.0f, 10.0f});
         Answers(s.ui);
         s.RectOf(s.left)->SetAnchoredPosition({std::nextafter(-45.0f, 0.0f), 10.0f});
       }},
      {"canvas disabled", [](KeptScene& s) { s.overlay->SetEnabled(false); }, true},
      {"canvas order", [](KeptScene& s) { s.overlay->sortingOrder = -1; }, true},
      {"canvas scale", [](KeptScene& s) { s.canvas->referenceResolution = {640, 360}; }, true},
      {"child added", [](KeptScene& s) { s.Element("New", 0, 0, 60, 60, s.right)->AddComponent<Image>(); }, true},
      {"child added under a hidden object, then shown",
       [](KeptScene& s) {
         s.Element("New", 0, 0, 20, 20, s.hidden)->AddComponent<Button>();
         Answers(s.ui);
         s.hidden->SetActive(true);
       },
       true},
      {"component added", [](KeptScene& s) { s.bare->AddComponent<Image>(); }, true},
      {"child removed",
       [](KeptScene& s) {
         s.engine.Destroy(s.left);
         s.Frame();
       },
       true},
      {"component removed",
       [](KeptScene& s) {
         s.engine.Destroy(s.leftImage);
         s.Frame();
       },
       true},
      {"child moved to another parent", [](KeptScene& s) { s.left->transform.SetParent(&s.right->transform, false); },
       true},
      {"canvas moved under another", [](KeptScene& s) { s.overlayObject->transform.SetParent(&s.left->transform, false); },
       true},
      {"screen size", [](KeptScene& s) { s.engine.Service<Application>().screen = {640, 360, 96}; }, true},
  };
}

// The engine's own UI system hears of each change; one made by hand (`mirror`) compares what it
// kept. Both must answer as a layout made afresh, and only a change of shape builds the layout anew.
TEST(KeptLayout, EveryKindOfChangeIsSeenAndHitsMatchAFreshLayout) {
  for (const Change& c : LayoutChanges()) {
    KeptScene s;
    UISystem mirror(s.engine);
    mirror.Register(s.canvas);
    mirror.Register(s.overlay);
    const std::string before = Answers(s.ui);
    ASSERT_EQ(before, Fresh(s)) << c.name;
    ASSERT_EQ(Answers(mirror), before) << c.name;
    // Asked again with nothing changed, the kept layout serves.
    const std::uint64_t builds = s.ui.LayoutBuilds();
    EXPECT_EQ(Answers(s.ui), before);
    EXPECT_EQ(s.ui.LayoutBuilds(), builds) << c.name;

    c.change(s);
    const std::string after = Answers(s.ui);
    EXPECT_NE(after, before) << c.name << ": the case must change some hit";
    EXPECT_EQ(after, Fresh(s)) << c.name;
    EXPECT_EQ(Answers(mirror), after) << c.name;
    EXPECT_EQ(s.ui.LayoutBuilds() > builds, c.rebuilds) << c.name;
  }
}

// Objects outside every canvas come and go, show, hide and move without the UI noticing.
TEST(KeptLayout, ChangesOutsideTheUITreeLeaveItAlone) {
  KeptScene s;
  GameObject* world = s.engine.CreateGameObject("World");
  GameObject* prop = s.engine.CreateGameObject("Prop", &world->transform);
  const std::string before = Answers(s.ui);
  const std::uint64_t builds = s.ui.LayoutBuilds();
  const std::uint64_t shape = s.engine.WatchedShapeVersion(), state = s.engine.WatchedStateVersion();
  prop->SetActive(false);
  prop->SetActive(true);
  prop->AddComponent<Recorder>();
  s.engine.CreateGameObject("Child", &prop->transform);
  prop->transform.SetParent(nullptr);
  world->transform.SetLocalPosition({1, 2, 3});
  s.engine.Destroy(world);
  s.Frame();
  EXPECT_EQ(s.engine.WatchedShapeVersion(), shape);
  EXPECT_EQ(s.engine.WatchedStateVersion(), state);
  EXPECT_EQ(Answers(s.ui), before);
  EXPECT_EQ(s.ui.LayoutBuilds(), builds);
}

TEST(KeptLayout, HeldFingerDragsWithoutRebuildingAndFollowsAMovingRectangle) {
  KeptScene s;
  UIRect* handle = s.left->GetComponent<UIRect>();
  s.Touch(0, TouchAction::Down, {300, 100});  // on the button
  const std::uint64_t builds = s.ui.LayoutBuilds();
  for (int i = 0; i < 10; ++i) {
    handle->SetAnchoredPosition({10.0f + 10.0f * static_cast<float>(i), 10});
    s.Touch(0, TouchAction::Move, {300.0f + static_cast<float>(i), 100});
    EXPECT_EQ(s.ui.HitAt({100.0f + 10.0f * static_cast<float>(i), 100}), s.left) << i;
  }
  EXPECT_EQ(s.ui.LayoutBuilds(), builds);
}


// Everything the draw list says about its items, in order.
std::string Drawn(const std::vector<UIDrawItem>& items) {
  std::ostringstream out;
  for (const UIDrawItem& it : items)
    out << static_cast<int>(it.kind) << ' ' << it.rect.x << ',' << it.rect.y << ',' << it.rect.width << ','
        << it.rect.height << ' ' << it.color.r << ',' << it.color.g << ',' << it.color.b << ',' << it.color.a << " ["
        << it.sprite << "] " << it.fillAmount << " [" << it.text << "] " << it.fontSize << ' '
        << static_cast<int>(it.alignment) << ' ' << it.outline.r << ',' << it.outline.a << '\n';
  return out.str();
}

std::string FreshDrawn(KeptScene& s) {
  UISystem fresh(s.engine);
  fresh.Register(s.canvas);
  fresh.Register(s.overlay);
  return Drawn(fresh.DrawList());
}

// The draw list comes from the kept layout, into kept storage: after any change it lists what a
// layout made afresh lists, item for item.
TEST(KeptLayout, TheDrawListFollowsEveryChangeAsAFreshOne) {
  std::vector<Change> changes = LayoutChanges();
  auto label = [](KeptScene& s) { return s.right->GetComponent<Text>(); };
  const std::vector<Change> looks = {
      {"text", [&](KeptScene& s) { label(s)->text = "A longer caption than before"; }},
      {"text emptied", [&](KeptScene& s) { label(s)->text.clear(); }},
      {"font size", [&](KeptScene& s) { label(s)->fontSize = 40; }},
      {"alignment", [&](KeptScene& s) { label(s)->alignment = TextAnchor::LowerRight; }},
      {"outline", [&](KeptScene& s) { label(s)->outline = Color{1, 1, 1, 0.5f}; }},
      {"text disabled", [&](KeptScene& s) { label(s)->SetEnabled(false); }},
      {"colour", [](KeptScene& s) { s.leftImage->color = Color{0.2f, 0.4f, 0.6f, 0.5f}; }},
      {"sprite", [](KeptScene& s) { s.panelImage->sprite = "rounded"; }},
      {"fill", [](KeptScene& s) { s.leftImage->fillAmount = 0.25f; }},
      {"button not interactable", [](KeptScene& s) { s.button->interactable = false; }},
      {"button target", [&](KeptScene& s) { s.button->targetGraphic = label(s); }},
      {"button disabled", [](KeptScene& s) { s.button->SetEnabled(false); }},
      {"second image", [](KeptScene& s) { s.right->AddComponent<Image>()->sprite = "circle"; }},
  };
  const std::size_t firstLook = changes.size();
  changes.insert(changes.end(), looks.begin(), looks.end());
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const Change& c = changes[i];
    KeptScene s;
    s.button->normalColor = Color{0.9f, 0.8f, 0.7f, 1.0f};  // a tint that shows
    s.right->AddComponent<Image>();
    Text* caption = s.right->AddComponent<Text>();
    caption->text = "Buy";
    caption->fontSize = 20;
    const std::string before = Drawn(s.ui.DrawList());
    ASSERT_EQ(before, FreshDrawn(s)) << c.name;
    c.change(s);
    const std::string after = Drawn(s.ui.DrawList());
    // Some layout changes (a graphic that stops taking hits) draw the same.
    if (i >= firstLook) {
      EXPECT_NE(after, before) << c.name << ": the case must change some item";
    }
    EXPECT_EQ(after, FreshDrawn(s)) << c.name;
  }
}

}  // namespace
}  // namespace platform
