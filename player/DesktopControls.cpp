#include "player/DesktopControls.h"

#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/MovementInput.h"
#include "player/ControlActions.h"
#include "platform/ui/Button.h"
#include "player/FirstPersonController2.h"
#include "player/Player.h"
#include "player/RunDetect.h"
#include "weapons/Shooter.h"
#include "weapons/GrenadeScript.h"
#include "weapons/WeaponController.h"
#include "weapons/knife.h"

using namespace platform;

void DesktopControls::Start() {
  if (!weapons) weapons = GetComponent<WeaponController>();
  if (!run) run = GetComponent<RunDetect>();
  if (!look) look = GetComponent<FirstPersonController2>();
  if (!blade) blade = GetComponent<knife>();
  if (!grenades) grenades = GetComponent<GrenadeScript>();
  if (!player) player = GetComponent<Player>();
  controls::ApplyMoveKeys(*engine);
}

namespace {
// The actions Update reads, by their place in DesktopControls::codes_.
enum Read : std::size_t { kSwitchAt, kFireAt, kAimAt, kReloadAt, kSprintAt, kKnifeAt, kGrenadeAt, kUseAt, kStatsAt };
constexpr const char* kRead[] = {controls::kSwitch, controls::kFire,    controls::kAim,
                                 controls::kReload, controls::kSprint,  controls::kKnife,
                                 controls::kGrenade, controls::kUse,    controls::kStats};
}  // namespace

void DesktopControls::Update() {
  static_assert(std::size(kRead) == std::tuple_size_v<decltype(codes_)>);
  const Input& in = engine->Service<Input>();
  const KeyBindings& keys = controls::Bindings(*engine);
  // Standing still for a rebinding in the options, and for a pause (the pad works the menu then).
  if (keys.listening || engine->time.timeScale == 0.0f) return;
  if (keys.Version() != bindingsSeen_) {
    bindingsSeen_ = keys.Version();
    controls::ApplyMoveKeys(*engine);
    for (std::size_t i = 0; i < codes_.size(); ++i) codes_[i] = {keys.Key(kRead[i]), keys.Pad(kRead[i])};
  }
  // An action answers its key and its pad button alike.
  auto key = [&](Read action) { return codes_[action].key; };
  auto pad = [&](Read action) { return codes_[action].pad; };
  auto down = [&](Read action) {
    return in.GetKeyDown(key(action)) || (pad(action) != KeyCode::None && in.GetKeyDown(pad(action)));
  };
  // Held actions follow the key's state, not only its edges: a key let go while these controls
  // were not listening (a pause, a death) still ends what its press began.
  auto held = [&](Read action) {
    return in.GetKey(key(action)) || (pad(action) != KeyCode::None && in.GetKey(pad(action)));
  };
  auto up = [&](Read action) {
    const bool was = held_[action];
    held_[action] = held(action);
    return in.GetKeyUp(key(action)) || (pad(action) != KeyCode::None && in.GetKeyUp(pad(action))) ||
           (was && !held_[action]);
  };
  if (weapons) {
    const bool switchPressed = down(kSwitchAt) || in.mouseScrollDelta().y != 0.0f;
    if (switchPressed) {
      // Let go of the trigger first: a hidden gun must not come back still firing.
      if (trigger_) {
        weapons->AutoShootOff();
        trigger_ = nullptr;
      }
      weapons->SwitchButton();
    }
    Fire(in.GetKey(key(kFireAt)) || in.GetKey(pad(kFireAt)));
    // The aim key toggles; the pad's trigger aims while it is held.
    if (in.GetKeyDown(key(kAimAt))) weapons->aimButton();
    if (in.GetKeyDown(pad(kAimAt)) && !padAiming_) {
      weapons->aimButton();
      padAiming_ = true;
    }
    if (padAiming_ && (in.GetKeyUp(pad(kAimAt)) || !in.GetKey(pad(kAimAt)))) {
      weapons->aimButton();
      padAiming_ = false;
    }
    if (down(kReloadAt)) weapons->reload();
  }
  if (run) {
    if (down(kSprintAt)) run->Run();
    if (up(kSprintAt)) run->Stop();
  }
  KnifeAndGrenade(down(kKnifeAt), down(kGrenadeAt), up(kGrenadeAt));
  const bool use = down(kUseAt);
  const bool used = Use(use);
  if (player) {
    if (down(kStatsAt)) player->ShowStats();
    if (up(kStatsAt)) player->HideStats();
  }
  MouseLook(in);
  PadSticks(in);
  ShopKey(use && !used);
}

void DesktopControls::PadSticks(const Input& in) {
  // Left stick: the move vector, written only when it changes so the touch stick and the keys
  // keep theirs while the pad rests.
  Vector2 move{in.GetPadAxis(PadAxis::LeftX), in.GetPadAxis(PadAxis::LeftY)};
  if (move.magnitude() < padDeadZone) move = {};
  if (move.magnitude() > 1.0f) move = move.normalized();
  if (!(move == padMove_)) {
    padMove_ = move;
    if (!movement) movement = GetComponent<MovementInput>();
    if (movement) movement->move = move;
  }
  // Right stick: turns the view at a rate set by the look sensitivities (the aim assist pulls on
  // top of it as for every other way of looking).
  FirstPersonController2* fpc = look.get();
  if (!fpc || fpc->rightFingerId != -1) return;
  Vector2 stick{in.GetPadAxis(PadAxis::RightX), in.GetPadAxis(PadAxis::RightY)};
  if (stick.magnitude() < padDeadZone) {
    if (padLooking_) fpc->lookInput = Vector2{};
    padLooking_ = false;
    return;
  }
  const float sensitivity = fpc->onAim ? fpc->adsCameraSensitivity : fpc->hipcameraSensitivity;
  fpc->lookInput = stick * (sensitivity * padLookScale * engine->time.deltaTime);
  fpc->LookAround();
  padLooking_ = true;
}

void DesktopControls::ShopKey(bool pressed) {
  if (!pressed) return;
  // Only shown buttons are found; stations show one at a time where the player stands.
  for (GameObject* go : engine->FindGameObjectsWithTag("ShopButton"))
    if (auto* b = go->GetComponent<Button>()) {
      b->Click();
      return;
    }
}

void DesktopControls::KnifeAndGrenade(bool stab, bool grenadeDown, bool grenadeUp) {
  if (blade && stab) blade->Usar();
  if (!grenades) return;
  if (grenadeDown) {
    // The key is the grenade button and the throw control in one: out (again, if a switch hid the
    // hand without putting it away), then wind up while held.
    const bool shown = grenades->g && grenades->Grenade && grenades->Grenade->ActiveInHierarchy();
    if (!shown) {
      if (grenades->g) grenades->Grenades();
      grenades->Grenades();
    }
    grenades->activate();
    throwing_ = false;
  }
  if (grenadeUp && grenades->g) {
    grenades->launch();
    throwing_ = true;
    thrownBefore_ = grenades->thrown;
  }
  // The key is a throw: once the grenade has left the hand and the throw is over, the gun comes
  // back (the last grenade puts the hand away by itself).
  if (throwing_ && grenades->thrown > thrownBefore_ && (!grenades->anim || !grenades->anim->IsInState("Throw"))) {
    throwing_ = false;
    if (grenades->g) grenades->returnWeapon();
  }
}

bool DesktopControls::Use(bool pressed) {
  if (!pressed) return false;
  for (const Ref<Button>& b : useButtons)
    if (b && b->gameObject->ActiveInHierarchy() && b->interactable) {
      b->Click();
      return true;
    }
  return false;
}

void DesktopControls::Fire(bool held) {
  if (!held) {
    if (trigger_) weapons->AutoShootOff();
    trigger_ = nullptr;
    return;
  }
  // Held: press the trigger of the gun in hand, again after a switch has brought the other one out.
  Shooter* inHand = weapons->Active();
  if (inHand && !weapons->s && inHand != trigger_.get()) {
    weapons->AutoShootOn();
    trigger_ = inHand;
  }
}

void DesktopControls::MouseLook(const Input& in) {
  FirstPersonController2* fpc = look.get();
  // A finger on the look pad owns the view while it is down.
  if (!fpc || fpc->rightFingerId != -1) return;
  const Vector2 d = (lookOnlyWhenCaptured && !in.cursorLocked) ? Vector2{} : in.mouseDelta();
  if (d.sqrMagnitude() > 0.0f) {
    const float sensitivity = fpc->onAim ? fpc->adsCameraSensitivity : fpc->hipcameraSensitivity;
    fpc->lookInput = d * (sensitivity * mouseLookScale);
    fpc->LookAround();
    looking_ = true;
  } else if (looking_) {
    // The mouse came to rest: the sway stops with it, as when a finger holds still.
    fpc->lookInput = Vector2{};
    looking_ = false;
  }
}
