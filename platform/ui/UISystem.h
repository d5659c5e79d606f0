#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Color.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace platform {

class Button;
class Canvas;
class Dropdown;
class Engine;
class EventSystem;
class GameObject;
class Graphic;
class Input;
class UIElement;
class UIRect;

/// One thing for the front end to draw, in back-to-front order.
struct UIDrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  Rect rect;
  /// Final colour, button tint included.
  Color color;
  std::string sprite;      ///< Image
  float fillAmount = 1.0f; ///< Image
  std::string text;        ///< Text
  int fontSize = 14;       ///< Text, in pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  Color outline{0.0f, 0.0f, 0.0f, 0.0f};  ///< Text: rim round the glyphs (alpha 0: none)
};

/// The UI facility: keeps the canvases and the event system, routes the input's pointers to the UI
/// at the start of each frame (right after input sampling) and lays the UI out for drawing.
class UISystem : public Subsystem {
 public:
  explicit UISystem(Engine& engine);
  int Order() const override { return -900; }
  void BeginFrame(float unscaledDeltaTime) override;

  void Register(Canvas* c);
  void Unregister(Canvas* c);
  void Register(EventSystem* e);
  void Unregister(EventSystem* e);
  /// The first live event system, or null.
  EventSystem* CurrentEventSystem() const;
  /// The open dropdown (at most one), which takes the next press.
  void SetExpanded(Dropdown* d);

  /// The topmost UI object taking hits at a screen point (null when none).
  GameObject* HitAt(Vector2 position) const;
  /// The object whose receivers would take a press at a screen point (null when none or blocked).
  GameObject* ReceiverAt(Vector2 position) const;
  /// See EventSystem::ReleaseAllUnder.
  void ReleaseAllUnder(GameObject* root);
  /// Whether a tracked pointer (or the mouse for -1) is over a UI element.
  bool IsPointerOverUI(int pointerId) const;

  /// Every visible image and text, back to front, laid out for the current screen. Made from the
  /// kept layout into storage reused from call to call: valid until the next call.
  const std::vector<UIDrawItem>& DrawList() const;
  /// How many times the hit-test layout was built from scratch (it is kept while nothing it
  /// depends on changes).
  std::uint64_t LayoutBuilds() const { return layoutBuilds_; }

 private:
  struct Pointer {
    int id = 0;
    Ref<GameObject> hover;
    Ref<GameObject> press;
    Vector2 position;
    Vector2 pressPosition;
    bool down = false;
  };
  struct Node {
    GameObject* object;
    Rect rect;
    float scale;
    bool hittable;
    bool receiver;
  };
  // The kept hit-test layout: every object under the root canvases, active or not, in visiting order
  // (parents before children, later siblings above earlier ones), with its components' roles read
  // once. The objects are watched (GameObject::WatchTree), so the engine's watched versions tell
  // when the tree's shape changed (rebuilt) or the activity of some of its objects (their flags read
  // again). The engine's own UI system hears of each rectangle that moves and each graphic that
  // starts or stops taking hits (UIElement::LayoutChanged) and lays out only those; any other (one
  // made by hand) compares their values in flat lists. The few root canvases are compared each time.
  struct KeptPart {
    const UIElement* element;  // null for other components
    std::uint8_t roles;
  };
  struct KeptNode {
    std::int32_t parent;   // node index, -1 for a root canvas
    std::uint32_t end;     // one past the last node of its subtree
    const UIRect* rect;    // the rectangle it lays out with, null to take its parent's
    const Canvas* canvas;  // its first canvas component, if any
    const Button* button;  // its first button component, if any
    std::uint32_t firstPart;
    std::uint32_t partCount;
    bool hasRect;          // any rectangle, a root canvas's included
    bool isRoot;
  };
  struct KeptRect {
    const UIRect* rect;
    std::uint32_t node;
    Vector2 seen[5];  // anchors, pivot, position and size
  };
  struct KeptGraphic {
    const Graphic* graphic;
    std::uint32_t node;
    bool raycast;
  };
  struct KeptCanvas {
    Canvas* canvas;
    int sortingOrder;
    bool scaleWithScreenSize;
    bool matchShorterSide;
    Vector2 referenceResolution;
    float matchWidthOrHeight;
    float scaleFactor;
  };
  struct KeptLayout {
    bool valid = false;
    int width = 0, height = 0;
    std::uint64_t shape = 0, state = 0, canvases = 0;
    std::vector<KeptCanvas> roots;
    std::vector<KeptPart> parts;
    std::vector<Node> nodes;
    std::vector<KeptNode> links;
    bool told = false;  // hears of its elements' changes (the engine's own UI system)
    std::vector<KeptRect> rects;        // when not told
    std::vector<KeptGraphic> graphics;  // when not told
    std::vector<std::uint8_t> changed;  // per node: kRect moved, kGraphic takes hits differently
    std::vector<std::uint32_t> changedNodes;
    std::vector<std::uint32_t> hits;  // the nodes taking hits, in order
    bool hitsStale = false;
  };

  static Pointer NewPointer(int id) {
    Pointer p;
    p.id = id;
    return p;
  }
  std::vector<Canvas*> RootCanvases() const;
  /// The kept layout, checked against the scene and rebuilt if anything it depends on changed.
  const std::vector<Node>& CurrentLayout() const;
  void BuildKept() const;
  /// Whether the root canvases are still those kept, in the same order and scale.
  bool RootsCurrent() const;
  /// The topmost kept node taking hits at a screen point, -1 when none.
  std::int32_t HitNode(Vector2 position) const;
  void ListHits() const;
  /// Reads every node's hit flags from its components' live state.
  void ReadFlags() const;
  void ReadFlags(std::size_t node) const;
  /// Lays out every node.
  void ResolveKept() const;
  /// Lays out the nodes whose rectangles moved and their subtrees, and reads the flags of those
  /// whose graphics changed.
  void UpdateChanged() const;
  /// From UIElement::LayoutChanged: a kept element's value changed.
  void ElementChanged(std::int32_t node, std::uint8_t what) const;
  friend class UIElement;
  Pointer* Find(int id);
  PointerEventData EventFor(const Pointer& p, Vector2 position, Vector2 delta, PointerButton b) const;
  void Press(Pointer& p, Vector2 position, PointerButton b);
  void Move(Pointer& p, Vector2 position, Vector2 delta, PointerButton b);
  void Release(Pointer& p, Vector2 position, PointerButton b, bool canClick);
  void Hover(Pointer& p, GameObject* target, const PointerEventData& e);
  bool CaptureByDropdown(Vector2 position);
  void RouteTouches(const Input& input);
  void RouteMouse(const Input& input);

  Engine& engine_;
  Input& input_;
  std::vector<Canvas*> canvases_;
  std::uint64_t canvasesVersion_ = 0;  // changes as canvases register and unregister
  std::vector<EventSystem*> eventSystems_;
  std::vector<Pointer> pointers_;
  std::vector<Touch> touches_;  // the frame's touches while routing
  Ref<Dropdown> expanded_;
  Vector2 lastMouse_;
  bool routing_ = false;
  mutable bool routeLayoutValid_ = false;
  mutable KeptLayout kept_;
  mutable std::uint64_t layoutBuilds_ = 0;
  mutable std::vector<UIDrawItem> drawItems_;
  bool mouseSeen_ = false;
};

}  // namespace platform
