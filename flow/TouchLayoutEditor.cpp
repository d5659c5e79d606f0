/*
 * Edits a private copy of the on-screen control layout, which reaches the HUD and the settings
 * file only when Done runs. Open fills working_ from the layout; touches and the size and opacity
 * buttons then change its entries, and Show redraws the proxies and status line. Moves and size
 * changes go through Try, which refuses places off the canvas or over another control, while
 * opacity and reset skip that check.
 */
#include "flow/TouchLayoutEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/TouchLayout.h"

using namespace platform;

namespace {

// The comparisons are strict, so controls may share an edge: one from x 0 to 100 and one starting
// at x 100 do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

constexpr float kStep = 0.1f;

}  // namespace

// Null for a control not in working_, which is why the size and opacity buttons do nothing without
// a selection. The pointer goes stale when Open refills the list.
StoredSettings::Place* TouchLayoutEditor::Mutable(const std::string& control) {
  for (StoredSettings::Place& p : working_)
    if (p.control == control) return &p;
  return nullptr;
}

StoredSettings::Place TouchLayoutEditor::Working(const std::string& control) const {
  for (const StoredSettings::Place& p : working_)
    if (p.control == control) return p;
  return {control};
}

// Pointer positions come in screen units, places in canvas units: at a canvas scale of 2, screen
// 300 is canvas 150.
Vector2 TouchLayoutEditor::ToCanvas(Vector2 screen) const {
  const UIRect* r = gameObject->GetComponent<UIRect>();
  const float scale = r ? r->CanvasScale() : 1.0f;
  return screen / scale;
}

bool TouchLayoutEditor::Fits(const StoredSettings::Place& p) const {
  const TouchLayout* l = layout.get();
  if (!l) return false;
  const Rect r = l->RectAt(p);
  const Vector2 canvas = l->CanvasSize();
  if (r.x < 0.0f || r.y < 0.0f || r.x + r.width > canvas.x || r.y + r.height > canvas.y) return false;
  // The control is not compared with itself, or a small move would collide with its own old place.
  for (const StoredSettings::Place& other : working_)
    if (other.control != p.control && Overlap(r, l->RectAt(other))) return false;
  return true;
}

// Takes a place if it fits; a drag that runs into something slides along it (one axis at a time).
void TouchLayoutEditor::Try(StoredSettings::Place p) {
  StoredSettings::Place* now = Mutable(p.control);
  if (!now) return;
  if (Fits(p)) {
    *now = p;
  } else {
    // Each trial changes one axis from the current place, so a control blocked sideways can still
    // follow the finger up or down. A changed scale gets no such trial: a size that does not fit
    // is dropped.
    StoredSettings::Place alongX = *now, alongY = *now;
    alongX.x = p.x;
    alongY.y = p.y;
    if (p.scale == now->scale && Fits(alongX)) *now = alongX;
    else if (p.scale == now->scale && Fits(alongY)) *now = alongY;
  }
  Show();
}

void TouchLayoutEditor::Show() {
  const TouchLayout* l = layout.get();
  if (!l) return;
  for (const Proxy& proxy : proxies) {
    const StoredSettings::Place p = Working(proxy.control);
    const Rect r = l->RectAt(p);
    if (UIRect* u = proxy.rect.get()) {
      // Anchors and pivot at zero let the rectangle's position and size be used directly, however
      // the proxy was set up.
      u->SetAnchorMin({0, 0});
      u->SetAnchorMax({0, 0});
      u->SetPivot({0, 0});
      u->SetAnchoredPosition({r.x, r.y});
      u->SetSizeDelta({r.width, r.height});
    }
    if (Image* img = proxy.image.get()) {
      const bool on = proxy.control == selected_;
      // The fixed part of the alpha keeps a faint control visible in the editor: opacity 0.5 gives
      // 0.70 when selected and 0.45 otherwise.
      img->color = on ? Color{0.95f, 0.8f, 0.3f, 0.45f + 0.5f * p.opacity} : Color{1, 1, 1, 0.2f + 0.5f * p.opacity};
    }
  }
  if (Text* t = status.get()) {
    if (selected_.empty()) {
      t->text = "Drag a control to move it; tap one to size or fade it";
    } else {
      const StoredSettings::Place p = Working(selected_);
      std::string name = selected_;
      for (const Proxy& proxy : proxies)
        if (proxy.control == selected_ && !proxy.label.empty()) name = proxy.label;
      char buf[160];
      std::snprintf(buf, sizeof buf, "%s: size %.1fx, opacity %d%%", name.c_str(), static_cast<double>(p.scale),
                    static_cast<int>(std::lround(p.opacity * 100.0f)));
      t->text = buf;
    }
  }
}

void TouchLayoutEditor::Open() {
  TouchLayout* l = layout.get();
  if (!l) return;
  working_.clear();
  for (const std::string& name : l->Names()) working_.push_back(l->Current(name));
  selected_.clear();
  if (options) options->SetActive(false);
  gameObject->SetActive(true);
  Show();
}

void TouchLayoutEditor::Done() {
  if (TouchLayout* l = layout.get()) {
    l->Apply(working_);
    PlayerSettings& settings = engine->Service<PlayerSettings>();
    // Asked after Apply, so it describes the layout just put in force.
    const std::vector<StoredSettings::Place> changed = l->Changed();
    // Written only when something differs from what the file already keeps.
    if (!(changed == settings.values.layout)) {
      settings.values.layout = changed;
      settings.Save();
    }
  }
  gameObject->SetActive(false);
  if (options) options->SetActive(true);
}

void TouchLayoutEditor::ResetLayout() {
  if (const TouchLayout* l = layout.get())
    for (StoredSettings::Place& p : working_) p = l->Default(p.control);
  Show();
}

void TouchLayoutEditor::Bigger() {
  if (StoredSettings::Place* p = Mutable(selected_)) {
    StoredSettings::Place q = *p;
    // Rounding to tenths stops repeated steps from drifting: 1.0 goes to 1.1, then 1.2.
    q.scale = std::min(StoredSettings::kMaxScale, std::round((q.scale + kStep) * 10.0f) / 10.0f);
    Try(q);
  }
}

void TouchLayoutEditor::Smaller() {
  if (StoredSettings::Place* p = Mutable(selected_)) {
    StoredSettings::Place q = *p;
    q.scale = std::max(StoredSettings::kMinScale, std::round((q.scale - kStep) * 10.0f) / 10.0f);
    Try(q);
  }
}

void TouchLayoutEditor::Stronger() {
  if (StoredSettings::Place* p = Mutable(selected_)) {
    // Fits tests only rectangles, so opacity is written directly without Try.
    p->opacity = std::min(StoredSettings::kMaxOpacity, std::round((p->opacity + kStep) * 10.0f) / 10.0f);
    Show();
  }
}

void TouchLayoutEditor::Fainter() {
  if (StoredSettings::Place* p = Mutable(selected_)) {
    p->opacity = std::max(StoredSettings::kMinOpacity, std::round((p->opacity - kStep) * 10.0f) / 10.0f);
    Show();
  }
}

void TouchLayoutEditor::OnPointerDown(const PointerEventData& e) {
  const TouchLayout* l = layout.get();
  if (!l) return;
  const Vector2 at = ToCanvas(e.position);
  // The topmost (last drawn) control under the finger.
  selected_.clear();
  for (auto it = working_.rbegin(); it != working_.rend(); ++it) {
    const Rect r = l->RectAt(*it);
    if (r.Contains(at)) {
      selected_ = it->control;
      // Kept as it was at the press, because OnDrag measures each move from there.
      grabbed_ = *it;
      break;
    }
  }
  Show();
}

void TouchLayoutEditor::OnDrag(const PointerEventData& e) {
  if (selected_.empty()) return;
  const Vector2 moved = ToCanvas(e.position) - ToCanvas(e.pressPosition);
  StoredSettings::Place p = Working(selected_);
  // Adding the whole distance since the press, not the last step, lets a blocked control catch up
  // with the finger once the way is free: grabbed at x 40 and moved 25 gives 65.
  p.x = grabbed_.x + moved.x;
  p.y = grabbed_.y + moved.y;
  Try(p);
}

const OperationTable* TouchLayoutEditor::Operations() const {
  static const OperationTable table = OperationTable::Of<TouchLayoutEditor>({
      {"Open", &TouchLayoutEditor::Open},
      {"Done", &TouchLayoutEditor::Done},
      {"ResetLayout", &TouchLayoutEditor::ResetLayout},
      {"Bigger", &TouchLayoutEditor::Bigger},
      {"Smaller", &TouchLayoutEditor::Smaller},
      {"Stronger", &TouchLayoutEditor::Stronger},
      {"Fainter", &TouchLayoutEditor::Fainter},
  });
  return &table;
}
