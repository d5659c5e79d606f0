/*
 * Guards the layout that the UI system keeps between queries. One table changes a scene in many
 * ways and compares the kept answers with those of a newly made `UISystem`, so a change that went
 * unnoticed shows up as a difference. The build counter proves the opposite side: repeated
 * queries, and rectangles moved during a drag, must not cause a rebuild.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/app/Application.h"
#include "platform/ui/Button.h"
#include "tests/platform/ui/UITestScene.h"

namespace platform {
namespace {

using testing::UIScene;

// A panel with an image, two children (an image and a button over a receiver-less rectangle) and a
// second canvas above part of it.
struct KeptScene : UIScene {
  // These initialisers run in declaration order after the base scene is ready, so a parent must be
  // declared before its children, and an object before the components added to it.
  GameObject* panel = Element("Panel", 50, 50, 300, 200);
  GameObject* left = Element("Left", 10, 10, 100, 100, panel);
  GameObject* right = Element("Right", 150, 10, 100, 100, panel);
  GameObject* bare = Element("Bare", 120, 120, 60, 60, panel);
  GameObject* overlayObject = engine.CreateGameObject("Overlay");
  Canvas* overlay = overlayObject->AddComponent<Canvas>();
  // Overlaps the panel's far corner, from (300, 200) to (350, 250), so changing the canvas order
  // alters who is hit there.
  GameObject* badge = Element("Badge", 300, 200, 80, 80, overlayObject);
  Image* panelImage = panel->AddComponent<Image>();
  Image* leftImage = left->AddComponent<Image>();
  Button* button = right->AddComponent<Button>();

  KeptScene() {
    badge->AddComponent<Image>();
    overlay->sortingOrder = 1;
    // Without scaling, the cases that change the reference resolution or the screen size could
    // leave the answers as they were.
    canvas->scaleWithScreenSize = true;
  }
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

TEST(KeptLayout, EveryKindOfChangeIsSeenAndHitsMatchAFreshLayout) {
  struct Case {
    const char* name;
    std::function<void(KeptScene&)> change;
  } cases[] = {
      {"object deactivated", [](KeptScene& s) { s.left->SetActive(false); }},
      {"parent deactivated", [](KeptScene& s) { s.panel->SetActive(false); }},
      {"graphic disabled", [](KeptScene& s) { s.leftImage->SetEnabled(false); }},
      {"graphic stops taking hits", [](KeptScene& s) { s.panelImage->raycastTarget = false; }},
      {"receiver disabled", [](KeptScene& s) { s.button->SetEnabled(false); }},
      {"canvas disabled", [](KeptScene& s) { s.overlay->SetEnabled(false); }},
      {"canvas order", [](KeptScene& s) { s.overlay->sortingOrder = -1; }},
      {"canvas scale", [](KeptScene& s) { s.canvas->referenceResolution = {640, 360}; }},
      {"anchored position", [](KeptScene& s) { s.left->GetComponent<UIRect>()->anchoredPosition = {200, 120}; }},
      {"size", [](KeptScene& s) { s.left->GetComponent<UIRect>()->sizeDelta = {30, 30}; }},
      {"anchors", [](KeptScene& s) { s.panel->GetComponent<UIRect>()->anchorMax = {0.5f, 0.5f}; }},
      {"pivot", [](KeptScene& s) { s.right->GetComponent<UIRect>()->pivot = {1, 1}; }},
      {"child added", [](KeptScene& s) { s.Element("New", 0, 0, 60, 60, s.right)->AddComponent<Image>(); }},
      {"component added", [](KeptScene& s) { s.bare->AddComponent<Image>(); }},
      {"child removed",
       [](KeptScene& s) {
         s.engine.Destroy(s.left);
         // The frame lets the removal take effect before the answers are compared.
         s.Frame();
       }},
      {"component removed",
       [](KeptScene& s) {
         s.engine.Destroy(s.leftImage);
         s.Frame();
       }},
      {"child moved to another parent", [](KeptScene& s) { s.left->transform.SetParent(&s.right->transform, false); }},
      {"screen size", [](KeptScene& s) { s.engine.Service<Application>().screen = {640, 360, 96}; }},
  };
  for (const Case& c : cases) {
    // A new scene per case keeps one change from hiding or helping the next.
    KeptScene s;
    const std::string before = Answers(s.ui);
    ASSERT_EQ(before, Fresh(s)) << c.name;
    // Asked again with nothing changed, the kept layout serves.
    const std::uint64_t builds = s.ui.LayoutBuilds();
    EXPECT_EQ(Answers(s.ui), before);
    EXPECT_EQ(s.ui.LayoutBuilds(), builds) << c.name;

    c.change(s);
    const std::string after = Answers(s.ui);
    // If the change altered no sampled hit, a stale layout would match the new one too and the
    // comparison below would prove nothing.
    EXPECT_NE(after, before) << c.name << ": the case must change some hit";
    EXPECT_EQ(after, Fresh(s)) << c.name;
  }
}

TEST(KeptLayout, HeldFingerDragsWithoutRebuildingAndFollowsAMovingRectangle) {
  KeptScene s;
  UIRect* handle = s.left->GetComponent<UIRect>();
  s.Touch(0, TouchAction::Down, {300, 100});  // on the button
  // Read after the press, so that any build needed to find the pressed button is not counted
  // against the drag.
  const std::uint64_t builds = s.ui.LayoutBuilds();
  for (int i = 0; i < 10; ++i) {
    handle->anchoredPosition = {10.0f + 10.0f * static_cast<float>(i), 10};
    s.Touch(0, TouchAction::Move, {300.0f + static_cast<float>(i), 100});
    // The panel starts at x = 50, so the handle's left edge is at 60 + 10i and the probe stays 40
    // inside it. At i = 9 the probe is at 190, still short of the later sibling at 200 that would
    // cover it.
    EXPECT_EQ(s.ui.HitAt({100.0f + 10.0f * static_cast<float>(i), 100}), s.left) << i;
  }
  EXPECT_EQ(s.ui.LayoutBuilds(), builds);
}

}  // namespace
}  // namespace platform
