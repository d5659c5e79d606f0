#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/ui/BindingCheck.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UITestScene.h"

namespace platform {
namespace {

using testing::Recorder;
using testing::UIScene;
using Calls = std::vector<std::string>;

TEST(UIRect, AnchorsPivotAndCanvasScale) {
  UIScene s;
  s.engine.Service<Application>().screen = {1920, 1080, 96};
  s.canvas->scaleWithScreenSize = true;  // reference 1280x720 -> scale 1.5
  GameObject* panel = s.engine.CreateGameObject("Panel", &s.canvasObject->transform);
  UIRect* p = panel->AddComponent<UIRect>();
  p->SetAnchorMin({0.5f, 0.0f});
  p->SetAnchorMax({1.0f, 1.0f});  // right half, full height
  p->SetSizeDelta({-20, -20});    // 10 units in from each edge
  GameObject* knob = s.engine.CreateGameObject("Knob", &panel->transform);
  UIRect* k = knob->AddComponent<UIRect>();
  k->SetAnchorMin({1, 1});
  k->SetAnchorMax({1, 1});
  k->SetPivot({1, 1});
  k->SetAnchoredPosition({-5, 0});
  k->SetSizeDelta({40, 20});

  const Rect pr = p->ScreenRect();
  EXPECT_FLOAT_EQ(pr.x, 960 + 15);
  EXPECT_FLOAT_EQ(pr.y, 15);
  EXPECT_FLOAT_EQ(pr.width, 960 - 30);
  EXPECT_FLOAT_EQ(pr.height, 1080 - 30);
  const Rect kr = k->ScreenRect();
  EXPECT_FLOAT_EQ(kr.x + kr.width, 1920 - 15 - 7.5f);
  EXPECT_FLOAT_EQ(kr.y + kr.height, 1080 - 15);
  EXPECT_FLOAT_EQ(kr.width, 60);
  EXPECT_FLOAT_EQ(kr.height, 30);

  // Matching the height on a wider screen scales by height alone.
  s.engine.Service<Application>().screen = {2560, 720, 96};
  s.canvas->matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(s.canvas->ScaleFactor(), 1.0f);
  s.canvas->matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(s.canvas->ScaleFactor(), 2.0f);
}

// Where an element lies when objects without rectangles, a canvas inside another and rectangles
// outside any canvas are in the way: the nearest rectangle above is the parent, the topmost canvas
// sets the scale, and a canvas with no rectangle above covers the screen.
TEST(UIRect, ScreenRectThroughPlainObjectsAndNestedCanvases) {
  UIScene s;
  s.canvas->scaleFactor = 2;
  s.canvasObject->AddComponent<UIRect>()->SetSizeDelta({10, 10});  // a root canvas's own values are unused
  auto place = [&](const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    UIRect* r = s.engine.CreateGameObject(name, parent)->AddComponent<UIRect>();
    r->SetAnchors(anchor);
    r->SetPivot(anchor);
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return r;
  };
  UIRect* panel = place("Panel", &s.canvasObject->transform, {0, 0}, {10, 20}, {100, 50});
  GameObject* plain = s.engine.CreateGameObject("Plain", &panel->gameObject->transform);
  UIRect* inner = place("Inner", &plain->transform, {1, 1}, {-5, -5}, {20, 10});
  GameObject* subObject = s.engine.CreateGameObject("Sub", &plain->transform);
  subObject->AddComponent<Canvas>()->scaleFactor = 3;  // not the topmost: its scale is unused
  UIRect* sub = subObject->AddComponent<UIRect>();
  sub->Stretch();
  UIRect* deep = place("Deep", &subObject->transform, {0, 0}, {1, 1}, {10, 10});
  UIRect* loose = place("Loose", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100});  // under no canvas: scale 1

  const struct {
    const char* name;
    const UIRect* rect;
    Rect expected;
  } cases[] = {
      {"root canvas", s.canvasObject->GetComponent<UIRect>(), {0, 0, 1280, 720}},
      {"panel", panel, {20, 40, 200, 100}},
      {"inner, past a plain object", inner, {170, 110, 40, 20}},
      {"nested canvas", sub, {20, 40, 200, 100}},
      {"under the nested canvas", deep, {22, 42, 20, 20}},
      {"outside any canvas", loose, {590, 310, 100, 100}},
  };
  for (const auto& c : cases) {
    const Rect r = c.rect->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.name;
    EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.name;
    EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.name;
    EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.name;
  }
}

// Scaling by the shorter side: a corner layout keeps its size whichever way the screen is turned.
TEST(Canvas, ShorterSideScalesUprightAndWideScreensAlike) {
  UIScene s;
  s.canvas->scaleWithScreenSize = true;
  s.canvas->matchShorterSide = true;
  s.canvas->matchWidthOrHeight = 0.3f;  // unused in this mode
  struct Case {
    int width, height;
    float scale;
  };
  // The shorter screen side is divided by the shorter reference side, 720. A 1080x2340 screen and
  // a 2560x1080 one therefore both give 1080 / 720 = 1.5.
  const Case cases[] = {{1280, 720, 1.0f}, {720, 1280, 1.0f}, {1080, 2340, 1.5f}, {2560, 1080, 1.5f},
                        {1024, 768, 768.0f / 720.0f}, {360, 360, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    s.engine.Service<Application>().screen = {c.width, c.height, 96};
    EXPECT_FLOAT_EQ(s.canvas->ScaleFactor(), c.scale);
  }
  s.canvas->referenceResolution = {720, 1280};  // an upright reference: its shorter side is the width
  s.engine.Service<Application>().screen = {1920, 1080, 96};
  EXPECT_FLOAT_EQ(s.canvas->ScaleFactor(), 1.5f);
}

// Setting a toggle to the state it has fires nothing: two toggles whose change actions set each other
// (the quality switch) settle with exactly one on.
class QualitySwitch : public Component {
 public:
  // `level` is -1 until a handler has settled on a choice, and `calls` counts handler entries so
  // that the test can bound the recursion.
  Ref<Toggle> low, norm;
  int level = -1;
  int calls = 0;
  // Runs on a change of either direction. Switching the partner fires that toggle's own binding,
  // so `normalt` is entered from inside this method, and in the else branch it is then called
  // directly once more. This ends because a `SetIsOn` that changes nothing fires nothing;
  // otherwise the two handlers would call each other without end.
  void lowt() {
    ++calls;
    if (low->IsOn()) {
      norm->SetIsOn(false);
      level = 1;
    } else {
      norm->SetIsOn(true);
      normalt();
    }
  }
  void normalt() {
    ++calls;
    if (norm->IsOn()) {
      low->SetIsOn(false);
      level = 0;
    } else {
      low->SetIsOn(true);
      lowt();
    }
  }
  // Maps the names used in bindings to member functions, which is how `Bind(q, "lowt")` finds its
  // target. The table is static because a pointer to it is returned and must outlive the call.
  const OperationTable* Operations() const override {
    static const OperationTable t =
        OperationTable::Of<QualitySwitch>({{"lowt", &QualitySwitch::lowt}, {"normalt", &QualitySwitch::normalt}});
    return &t;
  }
};

TEST(Toggle, FiresOnlyOnChange) {
  UIScene s;
  Toggle* low = s.Element("low", 0, 0, 50, 50)->AddComponent<Toggle>();
  Toggle* norm = s.Element("norm", 100, 0, 50, 50)->AddComponent<Toggle>();
  // Sets up the valid starting state, with exactly one toggle on, without counting as a change.
  norm->SetIsOnWithoutNotify(true);
  auto* q = s.canvasObject->AddComponent<QualitySwitch>();
  q->low = low;
  q->norm = norm;
  low->onValueChanged.push_back(s.Bind(q, "lowt"));
  norm->onValueChanged.push_back(s.Bind(q, "normalt"));
  std::vector<bool> seen;
  low->AddListener([&](bool v) { seen.push_back(v); });

  low->SetIsOn(false);  // already off
  EXPECT_EQ(q->calls, 0);
  EXPECT_TRUE(seen.empty());

  // The tap enters `lowt`, which switches norm off and so enters `normalt`. That finds low already
  // on, so its `SetIsOn` is silent, and it calls `lowt` directly: three calls, ending at level 1.
  s.Tap(0, {25, 25});  // a tap switches low on
  EXPECT_TRUE(low->IsOn());
  EXPECT_FALSE(norm->IsOn());
  EXPECT_EQ(q->level, 1);
  // One entry, although the handlers set low again along the way, because the repeated set did not
  // notify.
  EXPECT_EQ(seen, std::vector<bool>{true});

  low->SetIsOn(false);
  EXPECT_FALSE(low->IsOn());
  EXPECT_TRUE(norm->IsOn());
  EXPECT_EQ(q->level, 0);
  // Switching low off adds three more calls: `lowt`, then `normalt` through norm's binding, then
  // `normalt` called directly. With the three from the tap that makes exactly 6.
  EXPECT_LE(q->calls, 6);  // the recursion ended
}

TEST(EventSystem, TopmostReceiverTakesThePressAndBlocksWhatIsBelow) {
  UIScene s;
  // No image is added to this object: a trigger on a rectangle is enough to receive presses.
  GameObject* back = s.Element("back", 0, 0, 400, 400);
  auto* backTrigger = back->AddComponent<EventTrigger>();
  backTrigger->onPointerDown.push_back(s.Bind(s.RecorderOn(back), "A"));
  // A later sibling is drawn above; its child image has no receiver, so the press bubbles to it.
  GameObject* front = s.Element("front", 100, 100, 100, 100);
  auto* frontTrigger = front->AddComponent<EventTrigger>();
  frontTrigger->onPointerDown.push_back(s.Bind(s.RecorderOn(front), "A"));
  s.Element("icon", 10, 10, 20, 20, front)->AddComponent<Image>();
  // A plain image on top blocks without receiving.
  s.Element("cover", 300, 300, 100, 100)->AddComponent<Image>();
  // Texts do not block.
  s.Element("label", 0, 0, 50, 50)->AddComponent<Text>();

  s.Touch(0, TouchAction::Down, {115, 115});  // on the icon
  s.Touch(1, TouchAction::Down, {20, 20});    // under the label
  s.Touch(2, TouchAction::Down, {350, 350});  // under the cover
  // The third press leaves no entry. The cover lies over `back` and stops the press, but neither
  // it nor its parents have a receiver to take it.
  EXPECT_EQ(s.calls, (Calls{"front.A", "back.A"}));

  // Higher sorting order wins across canvases.
  GameObject* overlayObject = s.engine.CreateGameObject("Overlay");
  overlayObject->AddComponent<Canvas>()->sortingOrder = 5;
  s.canvas->sortingOrder = 0;
  GameObject* full = s.engine.CreateGameObject("full", &overlayObject->transform);
  full->AddComponent<UIRect>()->Stretch();
  full->AddComponent<EventTrigger>()->onPointerDown.push_back(s.Bind(s.RecorderOn(full), "A"));
  s.calls.clear();
  // Fingers 0 to 2 are still down and hold their presses, so a new press needs an unused finger
  // id.
  s.Touch(3, TouchAction::Down, {115, 115});
  EXPECT_EQ(s.calls, Calls{"full.A"});
  // Hidden UI takes nothing.
  overlayObject->SetActive(false);
  s.Touch(4, TouchAction::Down, {115, 115});
  // The overlay's earlier entry remains because the list was not cleared; the new press falls
  // through to the icon's parent again.
  EXPECT_EQ(s.calls, (Calls{"full.A", "front.A"}));
}

TEST(EventSystem, EachFingerKeepsItsPressAndClicksOnlyOverIt) {
  UIScene s;
  GameObject* fire = s.Element("fire", 0, 0, 100, 100);
  Button* b = fire->AddComponent<Button>();
  Recorder* r = s.RecorderOn(fire);
  b->onPress.push_back(s.Bind(r, "A"));
  b->onRelease.push_back(s.Bind(r, "B"));
  int clicks = 0;
  b->AddListener([&] { ++clicks; });

  s.Touch(0, TouchAction::Down, {50, 50});
  s.Touch(1, TouchAction::Down, {600, 600});  // another finger elsewhere changes nothing
  // This release belongs to a finger that pressed nothing, and must not end the press held by
  // finger 0.
  s.Touch(1, TouchAction::Up, {600, 600});
  EXPECT_TRUE(b->IsPressed());
  s.Touch(0, TouchAction::Move, {500, 50});  // slides off but keeps its press
  s.Touch(0, TouchAction::Up, {500, 50});
  // The release still goes to the control that took the press, although the finger is elsewhere by
  // then. That way a held control always hears that it was let go, while the click depends on
  // where the finger lifts.
  EXPECT_EQ(s.calls, (Calls{"fire.A", "fire.B"}));
  EXPECT_EQ(clicks, 0);  // lifted away from the button

  s.Tap(2, {10, 10});
  EXPECT_EQ(clicks, 1);
  b->interactable = false;
  s.Tap(2, {10, 10});
  EXPECT_EQ(clicks, 1);
  // With the event system's object hidden nothing reaches the UI.
  b->interactable = true;
  s.eventSystemObject->SetActive(false);
  // Hiding the object is tested with the button interactable again, so the missing click can come
  // from nothing else.
  s.Tap(2, {10, 10});
  EXPECT_EQ(clicks, 1);
  s.eventSystemObject->SetActive(true);
  s.Tap(2, {10, 10});
  EXPECT_EQ(clicks, 2);
}

TEST(EventSystem, MouseHoversAndClicksUnlessCaptured) {
  UIScene s;
  GameObject* go = s.Element("menu", 100, 100, 100, 50);
  Button* b = go->AddComponent<Button>();
  auto* t = go->AddComponent<EventTrigger>();
  Recorder* r = s.RecorderOn(go);
  t->onPointerEnter.push_back(s.Bind(r, "A"));
  t->onPointerExit.push_back(s.Bind(r, "B"));
  std::vector<int> ids;
  b->AddListener([&] { ids.push_back(0); });
  t->pointerClickCallbacks.push_back([&](const PointerEventData& e) { ids.push_back(e.pointerId); });

  // Input is fed first and handled by the next `Frame`. Movement, press and release get a frame
  // apiece, so the UI sees them as separate steps.
  s.input.FeedMouseMotion({150, 120}, {});
  s.Frame();
  s.input.FeedMouseButton(0, true);
  s.Frame();
  s.input.FeedMouseButton(0, false);
  s.Frame();
  s.input.FeedMouseMotion({500, 500}, {});
  s.Frame();
  EXPECT_EQ(s.calls, (Calls{"menu.A", "menu.B"}));
  // One click reaches both components on the object: the button's listener adds 0, then the
  // trigger's callback adds the pointer id, which is -1 for the left mouse button and so cannot be
  // mistaken for a finger.
  EXPECT_EQ(ids, (std::vector<int>{0, -1}));

  // Captured for looking: the UI ignores the mouse.
  s.input.cursorLocked = true;
  s.input.FeedMouseMotion({150, 120}, {});
  s.Frame();
  s.input.FeedMouseButton(0, true);
  s.Frame();
  s.input.FeedMouseButton(0, false);
  s.Frame();
  // Both lists keep their earlier length: while the cursor is locked there is neither a click nor
  // an enter event, even though the pointer is fed a position over the menu.
  EXPECT_EQ(ids.size(), 2u);
  EXPECT_EQ(s.calls.size(), 2u);
}

TEST(EventSystem, EnterAndExitFollowTheFinger) {
  UIScene s;
  GameObject* pad = s.Element("pad", 640, 0, 640, 720);
  auto* t = pad->AddComponent<EventTrigger>();
  Recorder* r = s.RecorderOn(pad);
  t->onPointerEnter.push_back(s.Bind(r, "A"));
  t->onPointerExit.push_back(s.Bind(r, "B"));
  std::vector<int> ids;
  t->pointerEnterCallbacks.push_back([&](const PointerEventData& e) { ids.push_back(e.pointerId); });

  s.Touch(4, TouchAction::Down, {100, 100});  // starts off the pad
  s.Touch(4, TouchAction::Move, {700, 100});  // slides on
  // A second move inside the pad must not enter it again, which is why one id is expected below.
  s.Touch(4, TouchAction::Move, {710, 100});
  s.Touch(4, TouchAction::Up, {710, 100});    // lifting leaves
  EXPECT_EQ(s.calls, (Calls{"pad.A", "pad.B"}));
  EXPECT_EQ(ids, std::vector<int>{4});
}

// The pause and the revival deliver a fresh pointer-up, then pointer-exit, to every active receiver
// under a canvas, so nothing stays held; the finger that held a control no longer clicks it.
TEST(EventSystem, ReleaseAllUnderDeliversUpThenExit) {
  UIScene s;
  GameObject* hud = s.Element("hud", 0, 0, 1280, 720);
  GameObject* fire = s.Element("fire", 0, 0, 100, 100, hud);
  auto* ft = fire->AddComponent<EventTrigger>();
  Recorder* fr = s.RecorderOn(fire);
  ft->onPointerDown.push_back(s.Bind(fr, "A"));
  ft->onPointerUp.push_back(s.Bind(fr, "B"));
  // Exit is bound to the same operation as down. The list is cleared after the presses, so an "A"
  // seen later can only be the exit.
  ft->onPointerExit.push_back(s.Bind(fr, "A"));
  Button* aim = s.Element("aim", 200, 0, 100, 100, hud)->AddComponent<Button>();
  int aimClicks = 0;
  aim->AddListener([&] { ++aimClicks; });
  GameObject* hidden = s.Element("hidden", 400, 0, 100, 100, hud);
  hidden->AddComponent<EventTrigger>()->onPointerUp.push_back(s.Bind(s.RecorderOn(hidden), "B"));
  hidden->SetActive(false);
  // A sibling of `hud` and not a child, which shows that the release is limited to the given
  // subtree.
  GameObject* outside = s.Element("outside", 600, 0, 100, 100);
  outside->AddComponent<EventTrigger>()->onPointerUp.push_back(s.Bind(s.RecorderOn(outside), "B"));

  s.Touch(0, TouchAction::Down, {50, 50});
  s.Touch(1, TouchAction::Down, {250, 50});
  ASSERT_TRUE(aim->IsPressed());
  s.calls.clear();
  s.ui.ReleaseAllUnder(hud);
  EXPECT_EQ(s.calls, (Calls{"fire.B", "fire.A"}));  // up, then exit; nothing hidden or outside
  EXPECT_FALSE(aim->IsPressed());

  s.calls.clear();
  // The real lifts arrive later, as they would from a player still holding the screen. The presses
  // were already given up, so there is no second release and no click, even with the fingers over
  // the controls.
  s.Touch(0, TouchAction::Up, {50, 50});
  s.Touch(1, TouchAction::Up, {250, 50});
  EXPECT_TRUE(s.calls.empty());
  EXPECT_EQ(aimClicks, 0);
}

TEST(Slider, ClampsRoundsAndFollowsThePointer) {
  UIScene s;
  GameObject* go = s.Element("sfr", 100, 0, 200, 20);
  Slider* sl = go->AddComponent<Slider>();
  sl->minValue = 0.5f;
  sl->maxValue = 2.0f;
  std::vector<float> seen;
  sl->AddListener([&](float v) { seen.push_back(v); });
  sl->SetValue(1.8f);
  // Repeating the value must not notify. The next call asks for 5.0, is clamped to the maximum of
  // 2.0 and does count as a change.
  sl->SetValue(1.8f);
  sl->SetValue(5.0f);
  EXPECT_EQ(sl->Value(), 2.0f);
  s.Touch(0, TouchAction::Down, {150, 10});  // a quarter along
  // The track runs from x = 100 to 300, so 150 is a quarter of the way: 0.5 + 0.25 * 1.5 = 0.875.
  // At 200 it is half: 0.5 + 0.75 = 1.25.
  EXPECT_FLOAT_EQ(sl->Value(), 0.875f);
  s.Touch(0, TouchAction::Move, {200, 10});
  EXPECT_FLOAT_EQ(sl->Value(), 1.25f);
  s.Touch(0, TouchAction::Up, {200, 10});
  // Two changes came from code and two from the pointer. Lifting the finger leaves the value alone
  // and adds nothing.
  EXPECT_EQ(seen.size(), 4u);

  sl->wholeNumbers = true;
  sl->minValue = 0;
  sl->maxValue = 10;
  // Rounding halves upwards would give 3 here; 3.5 gives 4 under both rules, so this is the value
  // that tells them apart.
  sl->SetValue(2.5f);  // half to even
  EXPECT_EQ(sl->Value(), 2.0f);
  sl->SetValue(3.5f);
  EXPECT_EQ(sl->Value(), 4.0f);
}

TEST(Dropdown, PicksAnOptionByTouchAndShowsItsText) {
  UIScene s;
  GameObject* go = s.Element("levelDropdown", 100, 400, 200, 30);
  Dropdown* d = go->AddComponent<Dropdown>();
  Text* caption = s.Element("Label", 0, 0, 200, 30, go)->AddComponent<Text>();
  d->captionText = caption;
  d->AddOptions({"Easy", "Medium", "Hard"});
  // Adding the first options updates the caption at once, without a selection having been made.
  EXPECT_EQ(caption->text, "Easy");
  std::vector<std::string> chosen;
  d->AddListener([&](int v) { chosen.push_back(d->options[static_cast<std::size_t>(v)].text); });
  d->onValueChanged.push_back(s.Bind(s.RecorderOn(go), "A"));

  s.Tap(0, {150, 410});
  ASSERT_TRUE(d->IsExpanded());
  const Rect hard = d->OptionRect(2);
  // The list opens downwards from the control's lower edge at 400, in rows of 30, so the third
  // option starts at 400 - 3 * 30 = 310.
  EXPECT_FLOAT_EQ(hard.y, 400 - 90);
  // Counted while the list is open, so that closing it can be measured: three options with a row
  // and a label apiece make the 6 items expected to go.
  std::size_t drawn = s.ui.DrawList().size();
  s.Tap(0, hard.center());
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(d->Value(), 2);
  EXPECT_EQ(caption->text, "Hard");
  EXPECT_EQ(chosen, std::vector<std::string>{"Hard"});
  EXPECT_EQ(s.calls, Calls{"levelDropdown.A"});
  EXPECT_EQ(s.ui.DrawList().size(), drawn - 6);  // the list's rows and labels are gone

  // Picking the selected option again, or pressing beside the list, changes nothing.
  s.Tap(0, {150, 410});
  s.Tap(0, d->OptionRect(2).center());
  // Choosing the selected option closed the list, so this tap opens it again and the one after it
  // dismisses it from outside.
  s.Tap(0, {150, 410});
  s.Tap(0, {900, 100});
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(chosen.size(), 1u);
}

TEST(UI, TemplateCopiesKeepBindingsAndDropCodeListeners) {
  UIScene s;
  GameObject* panel = s.engine.CreateTemplate("Panel");
  panel->AddComponent<Canvas>();
  // Being created under the template makes this object part of it, so it is copied along with its
  // parent.
  GameObject* close = s.engine.CreateGameObject("close", &panel->transform);
  close->AddComponent<UIRect>()->Stretch();
  Button* b = close->AddComponent<Button>();
  Recorder* rec = s.RecorderOn(close);
  b->onClick.push_back(s.Bind(rec, "A"));
  int codeClicks = 0;
  // Lives in code and captures a local variable, unlike the binding above, which is stored as a
  // target and an operation name and can be carried over to a copy.
  b->AddListener([&] { ++codeClicks; });

  GameObject* copy = s.engine.Instantiate(*panel);
  Button* cb = copy->transform.GetChild(0)->gameObject->GetComponent<Button>();
  ASSERT_NE(cb, b);
  // Both the template and its copy stretch over the screen centre, but a single call is recorded,
  // so the template itself takes no input.
  s.Tap(0, {640, 360});
  EXPECT_EQ(s.calls, Calls{"close.A"});  // the copy's own recorder
  // The reference to a component inside the copied tree was redirected to its counterpart in the
  // copy. Had it kept pointing at the template, the recorded name alone would look the same.
  EXPECT_EQ(cb->onClick[0].target.get(), cb->gameObject->GetComponent<Recorder>());
  EXPECT_EQ(codeClicks, 0);
}

TEST(UI, DrawListIsBackToFrontWithTints) {
  UIScene s;
  GameObject* a = s.Element("a", 0, 0, 10, 10);
  a->AddComponent<Image>()->color = Color::red();
  GameObject* btn = s.Element("b", 20, 0, 10, 10);
  btn->AddComponent<Image>();
  // A button that cannot be used tints its image, which is where the grey, half-transparent colour
  // of the second item comes from.
  btn->AddComponent<Button>()->interactable = false;
  Text* t = s.Element("t", 0, 0, 10, 10, btn)->AddComponent<Text>();
  t->text = "12";
  GameObject* off = s.Element("off", 0, 0, 10, 10);
  off->AddComponent<Image>()->SetEnabled(false);  // invisible

  auto items = s.ui.DrawList();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].color, Color::red());
  EXPECT_EQ(items[1].color, Color(0.78f, 0.78f, 0.78f, 0.5f));
  EXPECT_EQ(items[2].kind, UIDrawItem::Kind::Text);
  EXPECT_EQ(items[2].text, "12");
  // The text is at 0 within its parent, and the parent starts at 20; the draw list holds screen
  // rectangles, not local ones.
  EXPECT_FLOAT_EQ(items[2].rect.x, 20);
}

TEST(UI, BindingCheckFindsBrokenBindingsEvenInTemplates) {
  UIScene s;
  // Capture must start before the bad binding is made, because the error is logged at that point.
  s.engine.log.StartCapture();
  GameObject* pause = s.Element("pause", 0, 0, 10, 10);
  Button* b = pause->AddComponent<Button>();
  Recorder* r = s.RecorderOn(pause);
  b->onClick.push_back(s.Bind(r, "A"));
  b->onRelease.push_back(s.Bind(r, "Pause"));  // no such operation: an error and an empty binding
  EXPECT_TRUE(s.engine.log.Contains(LogLevel::Error, "'Pause'"));
  GameObject* panel = s.engine.CreateTemplate("adPanel");
  GameObject* giveUp = s.engine.CreateGameObject("giveUp", &panel->transform);
  auto* t = giveUp->AddComponent<EventTrigger>();
  t->onPointerUp.push_back(s.Bind(s.RecorderOn(giveUp), "B"));
  // Built by hand to point out of the template at a component on `pause`. It is valid for as long
  // as that component exists.
  t->onPointerDown.push_back({Ref<Component>(r), "B"});
  // Makes the object inactive before the check, so the report below also proves that hidden
  // objects are searched.
  pause->SetActive(false);

  // An entry names the object, the component and event, and the operation in quotes. The quotes
  // are empty here because the failed bind left no operation name behind.
  EXPECT_EQ(CheckBindings(s.engine), std::vector<std::string>{"pause: Button.onRelease ''"});
  EXPECT_TRUE(CheckBindings(*panel).empty());
  s.engine.Destroy(pause);  // the trigger's target goes with it
  s.Frame();
  // The operation name is still known, but its target is gone. Bindings must therefore be checked
  // again after objects are destroyed, since one that passed before can break later.
  EXPECT_EQ(CheckBindings(*panel), std::vector<std::string>{"giveUp: EventTrigger.onPointerDown 'B'"});
}

}  // namespace
}  // namespace platform
