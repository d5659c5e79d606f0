#include <gtest/gtest.h>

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

using testing::UIScene;

// A panel with an image, two children (an image and a button over a receiver-less rectangle) and a
// second canvas above part of it.
struct KeptScene : UIScene {
  GameObject* panel = Element("Panel", 50, 50, 300, 200);
  GameObject* left = Element("Left", 10, 10, 100, 100, panel);
  GameObject* right = Element("Right", 150, 10, 100, 100, panel);
  GameObject* bare = Element("Bare", 120, 120, 60, 60, panel);
  GameObject* overlayObject = engine.CreateGameObject("Overlay");
  Canvas* overlay = overlayObject->AddComponent<Canvas>();
  GameObject* badge = Element("Badge", 300, 200, 80, 80, overlayObject);
  Image* panelImage = panel->AddComponent<Image>();
  Image* leftImage = left->AddComponent<Image>();
  Button* button = right->AddComponent<Button>();

  KeptScene() {
    badge->AddComponent<Image>();
    overlay->sortingOrder = 1;
    canvas->scaleWithScreenSize = true;
  }
};

// What a layout built afresh answers: a second UI system fed the same canvases keeps nothing yet.
std::string Answers(const UISystem& ui) {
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
  fresh.Register(s.canvas);
  fresh.Register(s.overlay);
  return Answers(fresh);
}

struct Change {
  const char* name;
  std::function<void(KeptScene&)> change;
};

// Every kind of change a kept layout must see.
std::vector<Change> LayoutChanges() {
  return {
      {"object deactivated", [](KeptScene& s) { s.left->SetActive(false); }},
      {"parent deactivated", [](KeptScene& s) { s.panel->SetActive(false); }},
      {"graphic disabled", [](KeptScene& s) { s.leftImage->SetEnabled(false); }},
      {"graphic stops taking hits", [](KeptScene& s) { s.panelImage->SetRaycastTarget(false); }},
      {"receiver disabled", [](KeptScene& s) { s.button->SetEnabled(false); }},
      {"canvas disabled", [](KeptScene& s) { s.overlay->SetEnabled(false); }},
      {"canvas order", [](KeptScene& s) { s.overlay->sortingOrder = -1; }},
      {"canvas scale", [](KeptScene& s) { s.canvas->referenceResolution = {640, 360}; }},
      {"anchored position", [](KeptScene& s) { s.left->GetComponent<UIRect>()->SetAnchoredPosition({200, 120}); }},
      {"size", [](KeptScene& s) { s.left->GetComponent<UIRect>()->SetSizeDelta({30, 30}); }},
      {"anchors", [](KeptScene& s) { s.panel->GetComponent<UIRect>()->SetAnchorMax({0.5f, 0.5f}); }},
      {"pivot", [](KeptScene& s) { s.right->GetComponent<UIRect>()->SetPivot({1, 1}); }},
      {"child added", [](KeptScene& s) { s.Element("New", 0, 0, 60, 60, s.right)->AddComponent<Image>(); }},
      {"component added", [](KeptScene& s) { s.bare->AddComponent<Image>(); }},
      {"child removed",
       [](KeptScene& s) {
         s.engine.Destroy(s.left);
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
}

TEST(KeptLayout, EveryKindOfChangeIsSeenAndHitsMatchAFreshLayout) {
  for (const Change& c : LayoutChanges()) {
    KeptScene s;
    const std::string before = Answers(s.ui);
    ASSERT_EQ(before, Fresh(s)) << c.name;
    // Asked again with nothing changed, the kept layout serves.
    const std::uint64_t builds = s.ui.LayoutBuilds();
    EXPECT_EQ(Answers(s.ui), before);
    EXPECT_EQ(s.ui.LayoutBuilds(), builds) << c.name;

    c.change(s);
    const std::string after = Answers(s.ui);
    EXPECT_NE(after, before) << c.name << ": the case must change some hit";
    EXPECT_EQ(after, Fresh(s)) << c.name;
  }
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
