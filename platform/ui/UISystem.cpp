/*
 * Lays out the canvases' object trees, finds what lies under a pointer, routes touches and the
 * mouse to receivers, and builds the draw list. Hit tests and drawing share kept_, a flat copy of
 * the trees that CurrentLayout rebuilds when the shape, screen or canvases change and otherwise
 * patches where nodes are marked. BeginFrame drives routing: Press, Move and Release look up their
 * target with ReceiverAt and deliver through Send. Handlers may hide, remove or release objects
 * halfway, so the pointer's press and hover are read again after a delivery before they are relied
 * on.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace platform {

namespace {

// What an object contributes to the UI, found in one pass over its components.
struct ObjectUI {
  const UIRect* rect = nullptr;
  bool graphicHit = false;  // a visible graphic that takes hits
  bool receiver = false;    // a live pointer receiver
};

ObjectUI Inspect(const GameObject* go) {
  ObjectUI out;
  for (const auto& c : go->Components()) {
    auto* e = dynamic_cast<const UIElement*>(c.get());
    if (!e) continue;
    const std::uint8_t roles = e->Roles();
    if ((roles & UIElement::kRect) && !out.rect) out.rect = static_cast<const UIRect*>(e);
    if (!e->IsActiveAndEnabled()) continue;
    if ((roles & UIElement::kGraphic) && static_cast<const Graphic*>(e)->RaycastTarget()) out.graphicHit = true;
    if (roles & UIElement::kReceiver) out.receiver = true;
  }
  return out;
}

bool HasReceiver(const GameObject* go) { return Inspect(go).receiver; }

// Calls fn on every live receiver of the object; each is checked again just before its call since an
// earlier one may have hidden or removed it.
template <class F>
void Send(GameObject* go, F&& fn) {
  if (!go || !go->ActiveInHierarchy()) return;
  // An object has a receiver or two: they are listed in place, more only in a list made for them.
  constexpr std::size_t kInPlace = 4;
  Ref<PointerReceiver> inPlace[kInPlace];
  std::vector<Ref<PointerReceiver>> more;
  std::size_t count = 0;
  // The receivers are gathered before the first call, because a handler may add or remove
  // components and so change the list being walked.
  for (const auto& c : go->Components()) {
    auto* e = dynamic_cast<UIElement*>(c.get());
    if (!e || !(e->Roles() & UIElement::kReceiver) || !e->IsActiveAndEnabled()) continue;
    auto* r = static_cast<PointerReceiver*>(e);
    if (count < kInPlace) {
      inPlace[count] = Ref<PointerReceiver>(r);
    } else {
      more.emplace_back(r);
    }
    ++count;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Ref<PointerReceiver>& ref = i < kInPlace ? inPlace[i] : more[i - kInPlace];
    if (PointerReceiver* r = ref.get(); r && r->IsActiveAndEnabled()) fn(*r);
  }
}

bool Under(const GameObject* go, const GameObject* root) { return go && go->transform.IsChildOf(&root->transform); }

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine), input_(engine.Service<Input>()) {}

// Registering a canvas twice changes nothing. A real addition raises canvasesVersion_, which
// CurrentLayout compares with the version it was built from, so the next lookup rebuilds the
// layout.
void UISystem::Register(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
  canvases_.push_back(c);
  ++canvasesVersion_;
}

void UISystem::Unregister(Canvas* c) {
  const auto at = std::remove(canvases_.begin(), canvases_.end(), c);
  if (at == canvases_.end()) return;
  canvases_.erase(at, canvases_.end());
  ++canvasesVersion_;
}

void UISystem::Register(EventSystem* e) {
  if (std::find(eventSystems_.begin(), eventSystems_.end(), e) == eventSystems_.end()) eventSystems_.push_back(e);
}

void UISystem::Unregister(EventSystem* e) {
  eventSystems_.erase(std::remove(eventSystems_.begin(), eventSystems_.end(), e), eventSystems_.end());
}

// The earliest registered event system still in the list is the current one; another takes over
// only when that one unregisters.
EventSystem* UISystem::CurrentEventSystem() const { return eventSystems_.empty() ? nullptr : eventSystems_.front(); }

// Keeps at most one list open: the previous dropdown is hidden first, and d is stored afterwards,
// so it stands whatever that call did to expanded_.
void UISystem::SetExpanded(Dropdown* d) {
  if (Dropdown* open = expanded_.get(); open && open != d) open->Hide();
  expanded_ = d;
}

// ---------------------------------------------------------------- layout and hits

std::vector<Canvas*> UISystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_)
    if (c->IsActiveAndEnabled() && c->IsRoot()) roots.push_back(c);
  // Stable, so canvases of equal order keep their registration order. A, B and C registered with
  // orders 1, 0 and 1 come out as B, A, C, from back to front.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

// ---------------------------------------------------------------- the kept layout

namespace {

// Copies the five placement values in a fixed order. SameRect depends on that order, since it
// compares the whole array with an earlier copy.
void ReadRect(const UIRect& r, Vector2 (&out)[5]) {
  out[0] = r.AnchorMin();
  out[1] = r.AnchorMax();
  out[2] = r.Pivot();
  out[3] = r.AnchoredPosition();
  out[4] = r.SizeDelta();
}

// Exactly the same values (Vector2's == allows for rounding).
bool SameRect(const UIRect& r, const Vector2 (&v)[5]) {
  Vector2 now[5];
  ReadRect(r, now);
  return std::memcmp(now, v, sizeof now) == 0;
}

}  // namespace

// Rebuilds the kept layout from nothing. Each root's tree is walked depth first into parallel
// arrays, where nodes[i] and links[i] describe the same object; then the live flags are read, the
// hit list is made and the rectangles are resolved. A subtree fills one unbroken run of indices,
// which UpdateChanged relies on.
void UISystem::BuildKept() const {
  KeptLayout& k = kept_;
  ++layoutBuilds_;
  k.roots.clear();
  k.parts.clear();
  k.nodes.clear();
  k.links.clear();
  k.rects.clear();
  k.graphics.clear();
  k.changedNodes.clear();
  // Only the engine's own UI system is told of its elements' changes (they keep one node index).
  k.told = engine_.FindService<UISystem>() == this;
  const Screen& s = engine_.Service<Application>().screen;
  k.width = s.width;
  k.height = s.height;
  // Whether a canvas is a root depends on the objects above it, so they are watched as well.
  for (Canvas* c : canvases_)
    for (Transform* t = c->transform; t; t = t->Parent()) t->gameObject->WatchTree();
  for (Canvas* c : RootCanvases()) {
    // One scale serves the root's whole tree. A nested canvas brings no scale of its own, in line
    // with UIRect::ScreenRect, which uses the topmost canvas.
    const float scale = c->ScaleFactor();
    // These settings are plain public fields that can change without any notice, so copies are
    // kept for RootsCurrent to compare.
    k.roots.push_back({c, c->sortingOrder, c->scaleWithScreenSize, c->matchShorterSide, c->referenceResolution,
                       c->matchWidthOrHeight, c->scaleFactor});
    // The lambda receives itself as an argument so that it can recurse. A node is numbered before
    // its children: a root with children A and B, where A has a child A1, gives root 0, A 1, A1 2
    // and B 3.
    auto visit = [&](auto& self, GameObject* go, std::int32_t parent, bool isRoot) -> void {
      go->WatchTree();
      const auto index = static_cast<std::uint32_t>(k.nodes.size());
      const auto firstPart = static_cast<std::uint32_t>(k.parts.size());
      const UIRect* rect = nullptr;
      const Canvas* canvas = nullptr;
      const Button* button = nullptr;
      for (const auto& comp : go->Components()) {
        auto* e = dynamic_cast<UIElement*>(comp.get());
        const std::uint8_t roles = e ? e->Roles() : 0;
        // The element remembers its node so that a setter can mark just that one. A system that
        // isn't told leaves the index alone, because it belongs to the engine's own UI system.
        if (e && k.told) e->keptNode_ = static_cast<std::int32_t>(index);
        const Component& each = *comp;
        // A Canvas is no UIElement, so the cast above yields null for it and its exact type is
        // compared instead.
        if (!e && !canvas && typeid(each) == typeid(Canvas)) canvas = static_cast<const Canvas*>(comp.get());
        if ((roles & UIElement::kReceiver) && !button) button = dynamic_cast<const Button*>(e);
        // Taken whether or not the component is enabled: a disabled rectangle still places its
        // object and the children in it.
        if ((roles & UIElement::kRect) && !rect) rect = static_cast<const UIRect*>(e);
        // A system that gets no notices has to find changes itself. It keeps the last seen raycast
        // flag here, and the last seen rectangle values below, for CurrentLayout to poll.
        if ((roles & UIElement::kGraphic) && !k.told) {
          const auto* g = static_cast<const Graphic*>(e);
          k.graphics.push_back({g, index, g->RaycastTarget()});
        }
        // Other components are listed too, with a null element and no roles, so a reader must test
        // the roles before touching the element.
        k.parts.push_back({e, roles});
      }
      // A root canvas covers the screen whatever its rectangle says.
      if (rect && !isRoot && !k.told) {
        k.rects.push_back({rect, index, {}});
        ReadRect(*rect, k.rects.back().seen);
      }
      // The rectangle and both flags are placeholders until ReadFlags and ResolveKept fill them
      // in.
      k.nodes.push_back({go, Rect{}, scale, false, false});
      k.links.push_back({parent, 0, isRoot ? nullptr : rect, canvas, button, firstPart,
                         static_cast<std::uint32_t>(k.parts.size()) - firstPart, rect != nullptr, isRoot});
      for (Transform* child : go->transform.Children())
        self(self, child->gameObject, static_cast<std::int32_t>(index), false);
      // Known only once the children are in: one past the last descendant. In the example above A
      // ends at 3, so its subtree is nodes 1 and 2. The link is reached by index because the
      // recursion may have moved the array.
      k.links[index].end = static_cast<std::uint32_t>(k.nodes.size());
    };
    visit(visit, c->gameObject, -1, true);
  }
  k.changed.assign(k.nodes.size(), 0);
  ReadFlags();
  ListHits();
  ResolveKept();
  k.shape = engine_.WatchedShapeVersion();
  k.state = engine_.WatchedStateVersion();
  k.canvases = canvasesVersion_;
  k.valid = true;
}

// Tells whether the root canvases still have the settings the layout was built with. Nested
// canvases are left out, since their settings don't enter the layout.
bool UISystem::RootsCurrent() const {
  for (const KeptCanvas& r : kept_.roots) {
    const Canvas& c = *r.canvas;
    if (c.sortingOrder != r.sortingOrder || c.scaleWithScreenSize != r.scaleWithScreenSize ||
        c.matchShorterSide != r.matchShorterSide || std::memcmp(&c.referenceResolution, &r.referenceResolution, sizeof(Vector2)) != 0 ||
        c.matchWidthOrHeight != r.matchWidthOrHeight || c.scaleFactor != r.scaleFactor)
      return false;
  }
  return true;
}

void UISystem::ReadFlags(std::size_t i) const {
  KeptLayout& k = kept_;
  const KeptNode& link = k.links[i];
  bool graphicHit = false, receiver = false;
  for (std::uint32_t j = 0; j < link.partCount; ++j) {
    const KeptPart& part = k.parts[link.firstPart + j];
    if (!part.roles || !part.element->IsActiveAndEnabled()) continue;
    if ((part.roles & UIElement::kGraphic) && static_cast<const Graphic*>(part.element)->RaycastTarget())
      graphicHit = true;
    if (part.roles & UIElement::kReceiver) receiver = true;
  }
  // A live raycast graphic is enough to take hits. A receiver without one needs an area of its
  // own, from a rectangle or as a root; otherwise it would take hits over the whole rectangle it
  // merely inherits from its parent.
  const bool hittable = graphicHit || (receiver && (link.hasRect || link.isRoot));
  // Only a real change makes the hit list stale, so most flag reads leave it as it is.
  if (hittable != k.nodes[i].hittable) k.hitsStale = true;
  k.nodes[i].hittable = hittable;
  k.nodes[i].receiver = receiver;
}

// Lists the hittable nodes in ascending order, which is back to front, so that a hit test walks
// only these and not the whole tree.
void UISystem::ListHits() const {
  KeptLayout& k = kept_;
  k.hits.clear();
  for (std::size_t i = 0; i < k.nodes.size(); ++i)
    if (k.nodes[i].hittable) k.hits.push_back(static_cast<std::uint32_t>(i));
  k.hitsStale = false;
}

void UISystem::ReadFlags() const {
  for (std::size_t i = 0; i < kept_.nodes.size(); ++i) ReadFlags(i);
}

void UISystem::ResolveKept() const {
  KeptLayout& k = kept_;
  const Rect screen{0.0f, 0.0f, static_cast<float>(k.width), static_cast<float>(k.height)};
  // Parents come before their children.
  for (std::size_t i = 0; i < k.nodes.size(); ++i) {
    const KeptNode& link = k.links[i];
    const Rect& parentRect = link.parent < 0 ? screen : k.nodes[static_cast<std::size_t>(link.parent)].rect;
    // A root has no rectangle here and so covers the screen; an object without one passes its
    // parent's on unchanged. On a 1280 by 720 screen at scale 2, a default rectangle directly
    // under the root is 200 by 200 with its lower-left corner at (540, 260).
    k.nodes[i].rect = link.rect ? link.rect->Resolve(parentRect, k.nodes[i].scale) : parentRect;
  }
}

// Records a change for the next CurrentLayout instead of laying out at once, so several setters in
// a row cost one pass. A node is queued on its first mark only; later marks are merged, so kRect
// (1) and then kGraphic (2) leave 3 and a single entry.
void UISystem::ElementChanged(std::int32_t node, std::uint8_t what) const {
  KeptLayout& k = kept_;
  if (node < 0 || static_cast<std::size_t>(node) >= k.changed.size()) return;
  std::uint8_t& marks = k.changed[static_cast<std::size_t>(node)];
  if (!marks) k.changedNodes.push_back(static_cast<std::uint32_t>(node));
  marks |= what;
}

void UISystem::UpdateChanged() const {
  KeptLayout& k = kept_;
  // In node order, so that a moved parent is laid out before its children and a moved node's
  // subtree once.
  std::sort(k.changedNodes.begin(), k.changedNodes.end());
  std::size_t until = 0;
  for (const std::uint32_t at : k.changedNodes) {
    const std::uint8_t marks = k.changed[at];
    // Cleared as it is handled, so that a later change queues the node again.
    k.changed[at] = 0;
    if (marks & UIElement::kGraphic) ReadFlags(at);
    // A node inside a subtree that was just laid out is already up to date. If nodes 2 and 4 moved
    // and node 2's subtree ends at 6, node 4 is resolved along with node 2 and skipped here.
    if (!(marks & UIElement::kRect) || at < until) continue;
    until = k.links[at].end;
    for (std::size_t i = at; i < until; ++i) {
      const KeptNode& link = k.links[i];
      Node& n = k.nodes[i];
      const Rect& parentRect = k.nodes[static_cast<std::size_t>(link.parent)].rect;  // a moved node is no root
      n.rect = link.rect ? link.rect->Resolve(parentRect, n.scale) : parentRect;
    }
  }
  k.changedNodes.clear();
}

// Brings the kept layout up to date with as little work as the change allows: a full rebuild when
// the screen, tree shape or canvases differ, a fresh read of flags where only an object's state
// changed, and finally the marked nodes. With nothing changed, it returns the nodes after a few
// comparisons.
const std::vector<UISystem::Node>& UISystem::CurrentLayout() const {
  KeptLayout& k = kept_;
  const Screen& s = engine_.Service<Application>().screen;
  // The order matters: RootsCurrent reads through the kept canvas pointers, so it runs only once
  // the registration version is known to match.
  if (!k.valid || s.width != k.width || s.height != k.height || k.shape != engine_.WatchedShapeVersion() ||
      k.canvases != canvasesVersion_ || !RootsCurrent()) {
    BuildKept();
    return k.nodes;
  }
  if (k.state != engine_.WatchedStateVersion()) {
    // Canvases registered by hand stay registered while disabled: the roots may differ.
    const std::vector<Canvas*> roots = RootCanvases();
    bool same = roots.size() == k.roots.size();
    for (std::size_t i = 0; same && i < roots.size(); ++i) same = roots[i] == k.roots[i].canvas;
    if (!same) {
      BuildKept();
      return k.nodes;
    }
    for (std::size_t i = 0; i < k.nodes.size(); ++i)
      if (k.nodes[i].object->WatchedStateStamp() > k.state) ReadFlags(i);
    // Moved forward only after the loop, which compares each object's stamp with the old value.
    k.state = engine_.WatchedStateVersion();
  }
  // Differences found by polling become the same marks that a setter's notice would leave, so a
  // single path applies both.
  if (!k.told) {
    for (KeptGraphic& g : k.graphics)
      if (g.raycast != g.graphic->RaycastTarget()) {
        g.raycast = g.graphic->RaycastTarget();
        ElementChanged(static_cast<std::int32_t>(g.node), UIElement::kGraphic);
      }
    for (KeptRect& r : k.rects)
      if (!SameRect(*r.rect, r.seen)) {
        ReadRect(*r.rect, r.seen);
        ElementChanged(static_cast<std::int32_t>(r.node), UIElement::kRect);
      }
  }
  if (!k.changedNodes.empty()) UpdateChanged();
  // Comes after UpdateChanged, because the flags read there can make the list stale.
  if (k.hitsStale) ListHits();
  return k.nodes;
}

std::int32_t UISystem::HitNode(Vector2 position) const {
  // While routing, one layout serves the whole frame; UI that a handler hides stops taking hits at
  // once, UI it shows takes them from the next frame.
  if (!routing_) {
    CurrentLayout();
  } else if (!routeLayoutValid_) {
    CurrentLayout();
    routeLayoutValid_ = true;
  }
  const std::vector<Node>& nodes = kept_.nodes;
  const std::vector<std::uint32_t>& hits = kept_.hits;
  // Later nodes are drawn over earlier ones, so walking from the end makes the first match the
  // topmost. The active state is asked afresh, since during routing the layout may be older than
  // the last handler's changes.
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    const Node& n = nodes[*it];
    if (n.rect.Contains(position) && n.object->ActiveInHierarchy()) return static_cast<std::int32_t>(*it);
  }
  return -1;
}

GameObject* UISystem::HitAt(Vector2 position) const {
  const std::int32_t at = HitNode(position);
  return at < 0 ? nullptr : kept_.nodes[static_cast<std::size_t>(at)].object;
}

// Climbs from the topmost hit to the nearest object with a live receiver, so a press on an image
// inside a button lands on the button. The topmost hit alone decides: if nothing from it up to the
// root canvas receives, the result is null, even with a receiver behind it.
GameObject* UISystem::ReceiverAt(Vector2 position) const {
  std::int32_t at = HitNode(position);
  if (at < 0) return nullptr;
  // The hit is a kept node, and so are its ancestors while the tree keeps its shape: their roles need
  // no casts. After a change of shape (a handler reparented or changed them) they are read afresh.
  const std::vector<Node>& nodes = kept_.nodes;
  const bool shapeKept = kept_.shape == engine_.WatchedShapeVersion();
  for (GameObject* go = nodes[static_cast<std::size_t>(at)].object; go;
       go = go->transform.Parent() ? go->transform.Parent()->gameObject : nullptr) {
    const KeptNode* link = shapeKept && at >= 0 ? &kept_.links[static_cast<std::size_t>(at)] : nullptr;
    if (link) {
      for (std::uint32_t j = 0; j < link->partCount; ++j) {
        const KeptPart& part = kept_.parts[link->firstPart + j];
        if ((part.roles & UIElement::kReceiver) && part.element->IsActiveAndEnabled()) return go;
      }
      if (link->isRoot) break;
      at = link->parent;
      continue;
    }
    at = -1;
    if (HasReceiver(go)) return go;
    const Canvas* c = go->GetComponent<Canvas>();
    if (c && c->IsRoot()) break;
  }
  return nullptr;
}

// Id -1 asks about the mouse; other ids are looked for among the current touches, and one without
// a touch gives false.
bool UISystem::IsPointerOverUI(int pointerId) const {
  if (pointerId == -1) return HitAt(input_.mousePosition()) != nullptr;
  for (const Touch& t : input_.Touches())
    if (t.fingerId == pointerId) return HitAt(t.position) != nullptr;
  return false;
}

// ---------------------------------------------------------------- routing

UISystem::Pointer* UISystem::Find(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

// The press and hover objects are read at the moment of the call, so a caller must update the
// pointer first if the event is to show its new state.
PointerEventData UISystem::EventFor(const Pointer& p, Vector2 position, Vector2 delta, PointerButton b) const {
  PointerEventData e;
  e.pointerId = p.id;
  e.position = position;
  e.delta = delta;
  e.pressPosition = p.pressPosition;
  e.button = b;
  e.pointerPress = p.press.get();
  e.pointerEnter = p.hover.get();
  return e;
}

// Moves the hover to target, which may be null: the old object gets its exit before the new one
// gets its enter, and both events name the new target. An unchanged target sends nothing.
void UISystem::Hover(Pointer& p, GameObject* target, const PointerEventData& base) {
  GameObject* old = p.hover.get();
  if (old == target) return;
  PointerEventData e = base;
  // Stored before anything is sent, so that an exit handler which releases everything under the
  // target can clear it; the enter is then left out.
  p.hover = target;
  e.pointerEnter = target;
  if (old) Send(old, [&](PointerReceiver& r) { r.OnPointerExit(e); });
  if (target && p.hover.get() == target) Send(target, [&](PointerReceiver& r) { r.OnPointerEnter(e); });
}

void UISystem::Press(Pointer& p, Vector2 position, PointerButton b) {
  GameObject* target = ReceiverAt(position);
  p.position = position;
  p.pressPosition = position;
  p.down = true;
  Hover(p, target, EventFor(p, position, {}, b));
  // Set before the second event is built, so that OnPointerDown sees its own object as
  // pointerPress. The hover moved earlier, so a finger that lands gives enter and then down.
  p.press = target;
  PointerEventData e = EventFor(p, position, {}, b);
  Send(target, [&](PointerReceiver& r) { r.OnPointerDown(e); });
}

void UISystem::Move(Pointer& p, Vector2 position, Vector2 delta, PointerButton b) {
  p.position = position;
  Hover(p, ReceiverAt(position), EventFor(p, position, delta, b));
  // The hover above follows the pointer, but a drag goes to the object that took the press. A
  // slider thus keeps following a finger that has slid off it.
  if (!p.down) return;
  PointerEventData e = EventFor(p, position, delta, b);
  Send(p.press.get(), [&](PointerReceiver& r) { r.OnDrag(e); });
}

// Ends a press: the up goes to the pressed object wherever the pointer is now, and a click follows
// only if the same object is still the receiver there. That lookup comes after the up, so an
// object hidden by its own up handler gets no click.
void UISystem::Release(Pointer& p, Vector2 position, PointerButton b, bool canClick) {
  p.position = position;
  GameObject* pressed = p.press.get();
  const bool wasDown = p.down;
  p.down = false;
  // Reached when the press landed on nothing, or when ReleaseAllUnder has already sent the up; a
  // second one must not follow.
  if (!wasDown || !pressed) {
    p.press.reset();
    return;
  }
  PointerEventData e = EventFor(p, position, {}, b);
  Send(pressed, [&](PointerReceiver& r) { r.OnPointerUp(e); });
  // The press may have been dropped by a release-all during the up.
  if (canClick && p.press.get() == pressed && ReceiverAt(position) == pressed)
    Send(pressed, [&](PointerReceiver& r) { r.OnPointerClick(e); });
  p.press.reset();
}

// Gives an open option list the first claim on a press. True means the press is used up and the
// caller must not start one, even if it missed the options and only closed the list.
bool UISystem::CaptureByDropdown(Vector2 position) {
  Dropdown* d = expanded_.get();
  if (!d) return false;
  // The dropdown was closed or disabled some other way, so it is forgotten here and the press goes
  // on to the rest of the UI.
  if (!d->IsActiveAndEnabled() || !d->IsExpanded()) {
    expanded_.reset();
    return false;
  }
  for (int i = 0; i < static_cast<int>(d->options.size()); ++i) {
    if (d->OptionRect(i).Contains(position)) {
      // Closed before the value changes, so the change actions find the list shut and may open
      // another.
      d->Hide();
      d->SetValue(i);
      return true;
    }
  }
  d->Hide();
  return true;
}

void UISystem::RouteTouches(const Input& input) {
  // No finger down (the usual frame): only pointers of fingers that are gone remain to drop.
  if (input.Touches().empty()) {
    // Fingers have ids from 0 up; the mouse pointer, -1, stays.
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [](const Pointer& q) { return q.id >= 0; }),
                    pointers_.end());
    return;
  }
  // The frame's touches as they stood when routing began, in storage kept from frame to frame.
  std::vector<Touch>& touches = touches_;
  touches.assign(input.Touches().begin(), input.Touches().end());
  // The input holds a few fingers at most (InputScript::kMaxFingersDown) and a pointer is kept only
  // for a finger held (and the mouse), so finding one by a walk keeps routing linear in the fingers.
  constexpr int kGone = std::numeric_limits<int>::min();
  auto find = [&](int id) -> Pointer* {
    for (Pointer& p : pointers_)
      if (p.id == id) return &p;
    return nullptr;
  };
  auto drop = [&](int id) {
    // Only marked here, since erasing would shift the other pointers while the loop still works on
    // them; the sweep at the end removes it.
    if (Pointer* p = find(id)) p->id = kGone;
  };
  for (const Touch& t : touches) {
    if (t.phase == TouchPhase::Began) {
      // A captured touch gets no pointer, so its later moves and its end find none and are
      // ignored.
      if (CaptureByDropdown(t.position)) continue;
      // A pointer left over under the same id would be found before the new one.
      drop(t.fingerId);
      pointers_.push_back(NewPointer(t.fingerId));
      Press(pointers_.back(), t.position, PointerButton::Left);
      continue;
    }
    Pointer* p = find(t.fingerId);
    if (!p) continue;
    switch (t.phase) {
      case TouchPhase::Moved: Move(*p, t.position, t.deltaPosition, PointerButton::Left); break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        // A canceled touch still gives the up, so held controls let go, but it never clicks.
        Release(*p, t.position, PointerButton::Left, t.phase == TouchPhase::Ended);
        // A lifted finger is over nothing, so the hovered object gets its exit. The pointer is
        // looked up again because handlers have just run.
        if ((p = find(t.fingerId))) Hover(*p, nullptr, EventFor(*p, t.position, {}, PointerButton::Left));
        drop(t.fingerId);
        break;
      }
      default: break;
    }
  }
  // Fingers that left, and fingers the system lost track of (the event system was off when they lifted).
  auto live = [&](int id) {
    for (const Touch& t : touches)
      if (t.fingerId == id) return true;
    return false;
  };
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                 [&](const Pointer& q) { return q.id == kGone || (q.id >= 0 && !live(q.id)); }),
                  pointers_.end());
}

void UISystem::RouteMouse(const Input& input) {
  if (!Find(-1)) pointers_.push_back(NewPointer(-1));
  const Vector2 pos = input.mousePosition();
  // A resting mouse sends no move, so UI that appears under it gets its enter only at the next
  // movement or press.
  if (!mouseSeen_ || !(pos == lastMouse_)) {
    Move(*Find(-1), pos, pos - lastMouse_, PointerButton::Left);
    mouseSeen_ = true;
    lastMouse_ = pos;
  }
  if (input.GetMouseButtonDown(0) && !CaptureByDropdown(pos)) Press(*Find(-1), pos, PointerButton::Left);
  // Handled after the down, so a press and release within one frame still click. If a dropdown
  // took the press, the pointer isn't down and this sends nothing.
  if (input.GetMouseButtonUp(0)) Release(*Find(-1), pos, PointerButton::Left, true);
}

void UISystem::BeginFrame(float) {
  EventSystem* es = CurrentEventSystem();
  if (!es) {
    pointers_.clear();
    // Makes the first routed mouse frame after this one count as a move, so the hover is found
    // again even if the mouse stayed still.
    mouseSeen_ = false;
    return;
  }
  routing_ = true;
  // The first lookup of this frame then refreshes the layout, and later ones share it. Once
  // routing_ is off again, every lookup refreshes it.
  routeLayoutValid_ = false;
  RouteTouches(input_);
  if (es->routeMouse && !input_.cursorLocked && input_.touchCount() == 0) RouteMouse(input_);
  routing_ = false;
}

// Sends the releases itself instead of ending the tracked presses, so receivers whose press isn't
// tracked are let go as well. They are gathered first and checked before both calls, as a handler
// may disable or remove any of them.
void UISystem::ReleaseAllUnder(GameObject* root) {
  if (!root) return;
  std::vector<Ref<PointerReceiver>> receivers;
  for (PointerReceiver* r : root->GetComponentsInChildren<PointerReceiver>())
    if (r->IsActiveAndEnabled()) receivers.emplace_back(r);
  for (const auto& ref : receivers) {
    PointerEventData fresh;
    if (PointerReceiver* r = ref.get(); r && r->IsActiveAndEnabled()) r->OnPointerUp(fresh);
    if (PointerReceiver* r = ref.get(); r && r->IsActiveAndEnabled()) r->OnPointerExit(fresh);
  }
  // With the press cleared and down unset, the pointer sends no more drags, up or click for it,
  // even when this runs inside that pointer's own up handler.
  for (Pointer& p : pointers_) {
    if (Under(p.press.get(), root)) {
      p.press.reset();
      p.down = false;
    }
    if (Under(p.hover.get(), root)) p.hover.reset();
  }
}

// ---------------------------------------------------------------- drawing

const std::vector<UIDrawItem>& UISystem::DrawList() const {
  // The kept layout knows each node's graphics in component order, and whether each is live, so a
  // frame whose UI kept its shape draws with no casts; the items' strings keep their storage.
  const std::vector<Node>& nodes = CurrentLayout();
  std::vector<UIDrawItem>& out = drawItems_;
  std::size_t count = 0;
  // Hands out the next item, reusing one from the last frame if there is any. The reference holds
  // only until the next call, which may grow the list.
  auto next = [&]() -> UIDrawItem& {
    if (count == out.size()) out.emplace_back();
    return out[count++];
  };
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node& n = nodes[i];
    const KeptNode& link = kept_.links[i];
    const Button* button = n.receiver ? link.button : nullptr;
    const bool tints = button && button->IsActiveAndEnabled();
    for (std::uint32_t j = 0; j < link.partCount; ++j) {
      const KeptPart& part = kept_.parts[link.firstPart + j];
      if (!(part.roles & UIElement::kGraphic) || !part.element->IsActiveAndEnabled()) continue;
      const auto* g = static_cast<const Graphic*>(part.element);
      UIDrawItem& item = next();
      item.rect = n.rect;
      item.color = g->color;
      const bool isImage = g->Kind() == GraphicKind::Image;
      // A button tints its target graphic, or the images on its own object when no target is set;
      // a text is tinted only as the target. The graphic's own colour stays unchanged.
      if (tints && (button->targetGraphic.get() == g || (!button->targetGraphic && isImage)))
        item.color = item.color * button->Tint();
      if (isImage) {
        const auto* img = static_cast<const Image*>(g);
        item.kind = UIDrawItem::Kind::Image;
        item.sprite = img->sprite;
        item.fillAmount = img->fillAmount;
        // Items are reused, so the fields of the other kind are reset or they would keep what an
        // earlier frame wrote.
        item.text.clear();
        item.fontSize = 14;
        item.alignment = TextAnchor::UpperLeft;
        item.outline = Color{0.0f, 0.0f, 0.0f, 0.0f};
      } else {
        const auto* txt = static_cast<const Text*>(g);
        item.kind = UIDrawItem::Kind::Text;
        item.sprite.clear();
        item.fillAmount = 1.0f;
        item.text = txt->text;
        // Adding a half before the cast rounds to the nearest pixel: size 14 at scale 1.25 is 17.5
        // and becomes 18.
        item.fontSize = static_cast<int>(static_cast<float>(txt->fontSize) * n.scale + 0.5f);
        item.alignment = txt->alignment;
        item.outline = txt->outline;
        item.outline.a *= g->color.a;  // a fading text fades its rim with it
      }
    }
  }
  // The open dropdown's list goes over everything.
  if (const Dropdown* d = expanded_.get(); d && d->IsActiveAndEnabled() && d->IsExpanded()) {
    const Text* caption = d->captionText.get();
    const float scale = d->GetComponent<UIRect>() ? d->GetComponent<UIRect>()->CanvasScale() : 1.0f;
    for (int i = 0; i < static_cast<int>(d->options.size()); ++i) {
      UIDrawItem& row = next();
      row = UIDrawItem{};
      row.rect = d->OptionRect(i);
      row.color = i == d->Value() ? Color{0.85f, 0.85f, 0.85f, 1.0f} : Color::white();
      UIDrawItem& label = next();
      label = UIDrawItem{};
      label.kind = UIDrawItem::Kind::Text;
      // Read through the list, because the second next() may have moved the items and left row
      // dangling.
      label.rect = out[count - 2].rect;
      label.color = Color::black();
      label.text = d->options[static_cast<std::size_t>(i)].text;
      label.fontSize = static_cast<int>(static_cast<float>(caption ? caption->fontSize : 14) * scale + 0.5f);
      label.alignment = TextAnchor::MiddleLeft;
    }
  }
  // Cuts off items left over from a longer earlier list.
  out.resize(count);
  return out;
}

}  // namespace platform
