#pragma once
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Operations.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

namespace platform::testing {

/// Records the named operations called on it, in order, as "object.Operation".
class Recorder : public Component {
 public:
  std::vector<std::string>* calls = nullptr;
  void A() { Note("A"); }
  void B() { Note("B"); }
  const OperationTable* Operations() const override {
    static const OperationTable table = OperationTable::Of<Recorder>({{"A", &Recorder::A}, {"B", &Recorder::B}});
    return &table;
  }

 private:
  void Note(const char* op) {
    if (calls) calls->push_back(gameObject->name + "." + op);
  }
};

/// A 1280x720 screen with an event system and one canvas; elements are placed by pixel rectangles.
struct UIScene {
  Engine engine;
  Input& input = engine.Service<Input>();
  UISystem& ui = engine.Service<UISystem>();
  GameObject* canvasObject = engine.CreateGameObject("Canvas");
  Canvas* canvas = canvasObject->AddComponent<Canvas>();
  GameObject* eventSystemObject = engine.CreateGameObject("EventSystem");
  EventSystem* eventSystem = eventSystemObject->AddComponent<EventSystem>();
  std::vector<std::string> calls;

  /// An element with its lower-left corner at (x, y) in pixels of its parent.
  GameObject* Element(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
    GameObject* go = engine.CreateGameObject(name, &(parent ? parent : canvasObject)->transform);
    UIRect* r = go->AddComponent<UIRect>();
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({0, 0});
    r->SetPivot({0, 0});
    r->SetAnchoredPosition({x, y});
    r->SetSizeDelta({w, h});
    return go;
  }
  Recorder* RecorderOn(GameObject* go) {
    Recorder* r = go->AddComponent<Recorder>();
    r->calls = &calls;
    return r;
  }
  BoundOperation Bind(Component* c, const char* op) { return BindOperation(c, op, engine.log); }
  void Frame() { engine.Frame(1.0 / 60.0); }
  void Touch(int finger, TouchAction a, Vector2 p) {
    input.FeedTouch(finger, a, p);
    Frame();
  }
  void Tap(int finger, Vector2 p) {
    Touch(finger, TouchAction::Down, p);
    Touch(finger, TouchAction::Up, p);
  }
};

}  // namespace platform::testing
