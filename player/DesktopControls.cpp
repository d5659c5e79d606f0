#include "player/DesktopControls.h"

#include "platform/input/Input.h"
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
}

void DesktopControls::Update() {
  const Input& in = engine->Service<Input>();
  if (weapons) {
    const bool switchPressed = in.GetKeyDown(KeyCode::Q) || in.mouseScrollDelta().y != 0.0f;
    if (switchPressed) {
      // Let go of the trigger first: a hidden gun must not come back still firing.
      if (trigger_) {
        weapons->AutoShootOff();
        trigger_ = nullptr;
      }
      weapons->SwitchButton();
    }
    Fire(in);
    if (in.GetMouseButtonDown(1)) weapons->aimButton();
    if (in.GetKeyDown(KeyCode::R)) weapons->reload();
  }
  if (run) {
    if (in.GetKeyDown(KeyCode::LeftShift)) run->Run();
    if (in.GetKeyUp(KeyCode::LeftShift)) run->Stop();
  }
  KnifeAndGrenade(in);
  Use(in);
  if (player) {
    if (in.GetKeyDown(KeyCode::Tab)) player->ShowStats();
    if (in.GetKeyUp(KeyCode::Tab)) player->HideStats();
  }
  MouseLook(in);
  ShopKey(in);
}

void DesktopControls::ShopKey(const Input& in) {
  if (!in.GetKeyDown(KeyCode::E)) return;
  // Only shown buttons are found; stations show one at a time where the player stands.
  for (GameObject* go : engine->FindGameObjectsWithTag("ShopButton"))
    if (auto* b = go->GetComponent<Button>()) {
      b->Click();
      return;
    }
}

void DesktopControls::KnifeAndGrenade(const Input& in) {
  if (blade && in.GetKeyDown(KeyCode::V)) blade->Usar();
  if (!grenades) return;
  if (in.GetKeyDown(KeyCode::G)) {
    // The key is the grenade button and the throw control in one: out (again, if a switch hid the
    // hand without putting it away), then wind up while held.
    const bool shown = grenades->g && grenades->Grenade && grenades->Grenade->ActiveInHierarchy();
    if (!shown) {
      if (grenades->g) grenades->Grenades();
      grenades->Grenades();
    }
    grenades->activate();
  }
  if (in.GetKeyUp(KeyCode::G)) grenades->launch();
}

void DesktopControls::Use(const Input& in) {
  if (!in.GetKeyDown(KeyCode::E)) return;
  for (const Ref<Button>& b : useButtons)
    if (b && b->gameObject->ActiveInHierarchy() && b->interactable) {
      b->Click();
      return;
    }
}

void DesktopControls::Fire(const Input& in) {
  if (!in.GetMouseButton(0)) {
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
