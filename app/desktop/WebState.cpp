#include "app/desktop/WebState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "player/HitMarker.h"
#include "player/Player.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "zombies/Enemy.h"
#include "zombies/Spawneador.h"

using namespace platform;

namespace app {

namespace {

// A single flag, fresh_, tells whether the next item needs a comma before it. It is set after an
// opening bracket or a key and cleared by a value or a closing bracket, so nesting needs no stack.
// The caller has to balance Open and Close.
class JsonWriter {
 public:
  void Raw(const char* s) { out_ += s; }
  void Key(const char* k) {
    Comma();
    Quote(k);
    out_ += ':';
    fresh_ = true;
  }
  void String(const std::string& s) {
    Comma();
    Quote(s);
  }
  // Adds no comma, so Key and String call Comma first. Reading bytes as unsigned keeps UTF-8 bytes
  // above 0x7f out of the control character branch.
  void Quote(const std::string& s) {
    out_ += '"';
    for (unsigned char c : s) {
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += static_cast<char>(c);
      } else if (c < 0x20) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\u%04x", c);
        out_ += esc;
      } else {
        out_ += static_cast<char>(c);  // UTF-8 passes through
      }
    }
    out_ += '"';
  }
  // JSON has no NaN or infinity, so those become null. Other values keep six significant digits:
  // 123.456789 is written as 123.457.
  void Number(double v) {
    Comma();
    if (!std::isfinite(v)) {
      out_ += "null";
      return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    out_ += buf;
  }
  void Null() {
    Comma();
    out_ += "null";
  }
  void Open(char c) {
    Comma();
    out_ += c;
    fresh_ = true;
  }
  // Clearing the flag also covers an empty array or object, whose next sibling still needs a
  // comma.
  void Close(char c) {
    out_ += c;
    fresh_ = false;
  }
  void Field(const char* k, double v) {
    Key(k);
    Number(v);
  }
  void Field(const char* k, const std::string& v) {
    Key(k);
    String(v);
  }
  const std::string& Text() const { return out_; }

 private:
  void Comma() {
    if (!fresh_ && !out_.empty()) out_ += ',';
    fresh_ = false;
  }
  std::string out_;
  bool fresh_ = true;
};

// Null when the scene has no WeaponController or when it has no active gun.
Shooter* HeldGun(const Engine& engine) {
  WeaponController* w = engine.FindObjectOfType<WeaponController>();
  return w ? w->Active() : nullptr;
}

// Degrees in (-180, 180], so a turn reads the same either side of north.
double Signed(double deg) {
  // fmod keeps the sign of its input, so both ends need a correction: 270 becomes -90, -350
  // becomes 10 and -180 becomes 180.
  deg = std::fmod(deg, 360.0);
  if (deg > 180.0) deg -= 360.0;
  if (deg <= -180.0) deg += 360.0;
  return deg;
}

// Writes into the object the caller has already opened.
void Position(JsonWriter& j, Vector3 p) {
  j.Field("x", p.x);
  j.Field("y", p.y);
  j.Field("z", p.z);
}

// The first visible text on a control or inside it: its label.
const Text* LabelOf(const GameObject& go) {
  if (const Text* t = go.GetComponent<Text>(); t && t->IsActiveAndEnabled()) return t;
  return go.GetComponentInChildren<Text>();
}

}  // namespace

void WebState::Observe(Engine& engine, double cpuMs, double nowMs) {
  // A negative value means no frame has been seen yet.
  if (firstFrameMs_ < 0.0) firstFrameMs_ = nowMs;
  ++frames_;
  cpuTotalMs_ += cpuMs;
  cpuMaxMs_ = std::max(cpuMaxMs_, cpuMs);
  // Rounds that leave the magazine of the gun still in the hand were fired; a switch or a reload
  // only sets the mark again.
  const Shooter* gun = HeldGun(engine);
  const int rounds = gun ? gun->CargadorOculto : 0;
  // Compares with the previous frame's mark, so it must come before the two updates below. A
  // magazine going from 12 to 10 adds 2 shots, while a rise or a different gun adds none.
  if (gun && gun == lastGun_ && rounds < lastRounds_) shots_ += lastRounds_ - rounds;
  lastGun_ = gun;
  lastRounds_ = rounds;
}

// The first frame's time, the shot count and the magazine mark are kept, so shots go on counting
// across a reset.
void WebState::ResetFigures() {
  frames_ = 0;
  cpuTotalMs_ = 0.0;
  cpuMaxMs_ = 0.0;
}

namespace {

// A rectangle in screen pixels from the top left (the UI's own rectangles count from the bottom).
void Place(JsonWriter& j, const Rect& r, int screenH) {
  j.Field("x", r.x);
  j.Field("y", static_cast<float>(screenH) - (r.y + r.height));
  j.Field("w", r.width);
  j.Field("h", r.height);
}

// The scene, the device, the clock and the screen.
void WriteGame(JsonWriter& j, Engine& engine, int screenW, int screenH) {
  j.Field("scene", engine.ActiveSceneName());
  // The device in use and the game controllers SDL sees (the browser's Gamepad API).
  j.Field("device", std::string(platform::DeviceName(engine.Service<platform::Input>().device())));
  int pads = 0;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) pads += SDL_IsGameController(i) ? 1 : 0;
  j.Field("joysticks", SDL_NumJoysticks());
  j.Field("controllers", pads);
  j.Field("frame", static_cast<double>(engine.time.frameCount));
  j.Field("time", engine.time.time);
  j.Field("timeScale", engine.time.timeScale);
  // Held from outside the game: an advert card, a page out of sight, a lost drawing context.
  j.Field("suspended", engine.Suspended() ? 1 : 0);
  j.Key("screen");
  j.Open('{');
  j.Field("w", screenW);
  j.Field("h", screenH);
  // The 3D view's resolution factor: the view is drawn at w x h times it (the UI at w x h).
  j.Field("renderScale", static_cast<double>(engine.Service<RenderSettings>().renderScale));
  j.Close('}');
}

// The camera, the player and the held gun.
void WritePlayer(JsonWriter& j, Engine& engine) {
  j.Key("camera");
  if (Camera* cam = Camera::Main(engine)) {
    j.Open('{');
    Position(j, cam->transform->Position());
    const Vector3 e = cam->transform->EulerAngles();
    j.Field("yaw", Signed(e.y));
    j.Field("pitch", Signed(e.x));
    j.Close('}');
  } else {
    j.Null();
  }

  j.Key("player");
  if (Player* p = engine.FindObjectOfType<Player>(true)) {  // a dead player's object is hidden
    j.Open('{');
    Position(j, p->gameObject->transform.Position());
    j.Field("health", p->vida);
    j.Field("points", p->points);
    j.Field("dead", p->murio ? 1 : 0);
    // The hit marker on show over the crosshair: "hit", "head" or "kill", else "none".
    const HitMarker* m = p->gameObject->GetComponent<HitMarker>();
    const bool shown = m && m->marker && m->marker->gameObject->ActiveSelf() && m->left > 0.0f;
    const char* marker = !shown                               ? "none"
                         : m->last == HitMarker::Kind::Kill ? "kill"
                         : m->last == HitMarker::Kind::Head ? "head"
                                                            : "hit";
    j.Field("hitMarker", std::string(marker));
    j.Close('}');
  } else {
    j.Null();
  }

  j.Key("gun");
  if (const Shooter* g = HeldGun(engine)) {
    j.Open('{');
    j.Field("name", g->gameObject->name);
    j.Field("rounds", g->CargadorOculto);
    j.Field("reserve", g->ReservaOculto);
    j.Close('}');
  } else {
    j.Null();
  }
}

// The zombies on their way (the pen's main zombie aside) and the round.
void WriteRound(JsonWriter& j, Engine& engine) {
  int zombies = 0;
  for (const Enemy* e : engine.FindObjectsOfType<Enemy>())
    if (!e->d && !e->principal) ++zombies;
  j.Field("zombies", zombies);
  // Where each of them is and how much health it has left, so a scripted finger can aim.
  j.Key("enemies");
  j.Open('[');
  for (const Enemy* e : engine.FindObjectsOfType<Enemy>()) {
    if (e->d || e->principal) continue;
    j.Open('{');
    Position(j, e->gameObject->transform.Position());
    j.Field("health", e->vida);
    j.Close('}');
  }
  j.Close(']');
  const GameObject* spawner = engine.Find("Spawner");
  const Spawneador* sp = spawner ? spawner->GetComponent<Spawneador>() : nullptr;
  j.Field("round", sp ? sp->ronda : 0);
}

// Every visible text, by the name of its object, with its rectangle: the HUD's numbers and the
// menu's words.
void WriteTexts(JsonWriter& j, Engine& engine, int screenH) {
  j.Key("texts");
  j.Open('[');
  for (const Text* t : engine.FindObjectsOfType<Text>()) {
    if (!t->IsActiveAndEnabled() || t->text.empty()) continue;
    j.Open('{');
    j.Field("name", t->gameObject->name);
    j.Field("text", t->text);
    if (const UIRect* ui = t->gameObject->GetComponent<UIRect>()) Place(j, ui->ScreenRect(), screenH);
    j.Close('}');
  }
  j.Close(']');
}

// Every visible picture (an image with a sprite), by the name of its object, with its rectangle.
void WriteImages(JsonWriter& j, Engine& engine, int screenH) {
  j.Key("images");
  j.Open('[');
  for (const Image* im : engine.FindObjectsOfType<Image>()) {
    if (!im->IsActiveAndEnabled() || im->sprite.empty()) continue;
    const UIRect* ui = im->gameObject->GetComponent<UIRect>();
    if (!ui) continue;
    j.Open('{');
    j.Field("name", im->gameObject->name);
    j.Field("sprite", im->sprite);
    Place(j, ui->ScreenRect(), screenH);
    j.Close('}');
  }
  j.Close(']');
}

// Every control a finger can press, once per object, with its label and rectangle.
void WriteControls(JsonWriter& j, Engine& engine, int screenH) {
  j.Key("controls");
  j.Open('[');
  std::set<const GameObject*> seen;
  for (const PointerReceiver* r : engine.FindObjectsOfType<PointerReceiver>()) {
    if (!r->IsActiveAndEnabled() || !seen.insert(r->gameObject).second) continue;
    const UIRect* ui = r->gameObject->GetComponent<UIRect>();
    if (!ui) continue;
    j.Open('{');
    j.Field("name", r->gameObject->name);
    const Text* label = LabelOf(*r->gameObject);
    j.Field("text", label ? label->text : std::string());
    Place(j, ui->ScreenRect(), screenH);
    j.Close('}');
    // An open dropdown's rows are pressed where the dropdown draws them.
    if (const auto* dd = r->gameObject->GetComponent<Dropdown>(); dd && dd->IsExpanded()) {
      for (int i = 0; i < static_cast<int>(dd->options.size()); ++i) {
        j.Open('{');
        j.Field("name", r->gameObject->name + "/Option" + std::to_string(i));
        j.Field("text", dd->options[static_cast<std::size_t>(i)].text);
        Place(j, dd->OptionRect(i), screenH);
        j.Close('}');
      }
    }
  }
  j.Close(']');
}

}  // namespace

std::string WebState::Json(Engine& engine, int screenW, int screenH) const {
  JsonWriter j;
  j.Open('{');
  WriteGame(j, engine, screenW, screenH);
  j.Key("figures");
  j.Open('{');
  j.Field("frames", static_cast<double>(frames_));
  j.Field("cpuMsMean", frames_ > 0 ? cpuTotalMs_ / static_cast<double>(frames_) : 0.0);
  j.Field("cpuMsMax", cpuMaxMs_);
  j.Field("firstFrameMs", firstFrameMs_);
  j.Close('}');
  WritePlayer(j, engine);
  j.Field("shots", static_cast<double>(shots_));
  WriteRound(j, engine);
  WriteTexts(j, engine, screenH);
  WriteImages(j, engine, screenH);
  WriteControls(j, engine, screenH);
  j.Close('}');
  return j.Text();
}

}  // namespace app
