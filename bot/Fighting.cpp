#include "bot/Fighting.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "bot/BotMath.h"
#include "platform/math/Mathf.h"
#include "weapons/GrenadeScript.h"
#include "weapons/Shooter.h"
#include "weapons/WeaponController.h"
#include "weapons/knife.h"

using namespace platform;
using botmath::HasRounds;

namespace {

// A fresh look for zombies every this many frames (a crowd is counted on those frames).
constexpr long kLookEvery = 3;

}  // namespace

void Fighting::Reset() {
  tapHeld_ = tapRest_ = fireHeld_ = fireRest_ = 0;
  thrown_ = false;
  sinceThrow_ = 0.0f;
  switchedToAuto_ = false;
}

Fighting::Aim Fighting::Figures(const Moment& m) const {
  const Eyes::Sight& sight = m.sight;
  const float tolerance = sight.seen ? std::max(1.2f, std::atan2(0.16f, sight.distance) * Mathf::Rad2Deg) : 0.0f;
  Aim a;
  a.aligned = sight.seen && std::fabs(m.yawErr) < tolerance && std::fabs(m.pitchErr) < tolerance;
  a.roughlyAligned = sight.seen && std::fabs(m.yawErr) < 2.0f * tolerance && std::fabs(m.pitchErr) < 2.0f * tolerance;
  a.canShoot = m.gun && m.gun->CargadorOculto > 0 && !m.gun->isReloading && !m.gun->rr && !m.knifeWait &&
                !(m.gun->typeOfWeapon == Shooter::Explosive && sight.seen && sight.distance < tuning_.blastKeepOff);
  a.canPress = m.lookWasReady && hands_.look.down;
  a.automaticGun = m.gun && m.gun->typeOfWeapon == Shooter::Auto;
  return a;
}

bool Fighting::KnifeWait(const Moment& m) {
  // With both guns empty the knife is all there is; in the first rounds one blow kills.
  const bool empty = !HasRounds(m.gun) && !HasRounds(m.other);
  const bool oneBlow = m.round > 0 && m.round <= tuning_.knifeRounds;
  if (!(empty || oneBlow) || m.health < 60 || !m.sight.seen) {
    lone_ = false;
    waited_ = 0.0f;
    return false;
  }
  // Counted on the frames the eyes take a fresh look; one that will not come is shot after a while.
  if (m.frame % kLookEvery == 0) lone_ = eyes_.Visible() <= 1 && eyes_.CrowdAround(m.eye, m.sight.aim, 6.0f) <= 1;
  waited_ = lone_ ? waited_ + m.dt : 0.0f;
  return lone_ && (empty || waited_ < 10.0f);
}

Fighting::Want Fighting::GunTap(const Moment& m) const {
  Want w;
  const Shooter* gun = m.gun;
  const Shooter* other = m.other;
  const Eyes::Sight& sight = m.sight;
  if (!gun || !m.weapons || m.weapons->s || gun->isReloading || gun->rr) return w;
  if (gun->CargadorOculto == 0 && gun->ReservaOculto > 0) {
    w.button = "ReloadButton";
  } else if (!HasRounds(gun) && HasRounds(other)) {
    w.button = "SwitchButton";
  } else if (!switchedToAuto_ && gun->typeOfWeapon != Shooter::Auto && other && other->typeOfWeapon == Shooter::Auto &&
             HasRounds(other)) {
    w.button = "SwitchButton";
    w.takesAuto = true;
  } else if (gun->typeOfWeapon == Shooter::Explosive && sight.seen && sight.distance < tuning_.blastKeepOff &&
             HasRounds(other)) {
    w.button = "SwitchButton";  // a launcher's round would burst on the thrower too
  } else if (gun->ReservaOculto > 0 && ((!sight.seen && m.lostFor > 2.0f && gun->CargadorOculto * 2 < gun->balas) ||
                                        (sight.seen && sight.distance > tuning_.reloadBeyond && gun->CargadorOculto * 3 < gun->balas))) {
    w.button = "ReloadButton";  // topped up while none is near
  } else if (!gun->aim && sight.seen && sight.distance > tuning_.aimBeyond) {
    w.button = "AimButton";  // down the sights for a far zombie: a tighter spread
  } else if (gun->aim && ((sight.seen && sight.distance < tuning_.aimBeyond * 0.6f) || (!sight.seen && m.lostFor > 1.5f))) {
    w.button = "AimButton";  // back to the hip when one comes close or none is in sight
  }
  return w;
}

void Fighting::CloseQuarters(const Moment& m, const Aim& aim, Want& want) {
  const knife* blade = blade_.Of(*m.body);
  const GrenadeScript* nades = nades_.Of(*m.body);
  const bool handOut = nades && nades->g && nades->Grenade && nades->Grenade->ActiveInHierarchy();
  if (thrown_) sinceThrow_ += m.dt;
  // What is tapped here is no shop's button.
  if (handOut) {
    if (!thrown_) want.button = "ThrowButton";
    else if (sinceThrow_ > 0.8f) want.button = "GrenadeButton";
    else want.button = nullptr;
    want.shop = false;
    return;
  }
  thrown_ = false;
  const Eyes::Sight& sight = m.sight;
  const bool steady = m.gun && m.weapons && !m.weapons->s && blade && !blade->contar;
  // The knife is for a zombie at arm's length when the gun cannot answer (empty or reloading), or
  // when one blow kills it and no other is about.
  if (steady && sight.seen && sight.distance < tuning_.knifeReach && aim.roughlyAligned && (!aim.canShoot || m.knifeWait)) {
    want.button = "KnifeButton";
    want.shop = false;
  } else if (steady && nades && nades->quantity > 0 && !nades->g && sight.seen && sight.distance > tuning_.grenadeMin &&
             sight.distance < tuning_.grenadeMax && aim.roughlyAligned && m.frame % kLookEvery == 0 &&
             eyes_.CrowdAround(m.eye, sight.aim, 4.0f) >= tuning_.grenadeCrowd) {
    want.button = "GrenadeButton";
    want.shop = false;
  }
}

bool Fighting::Press(const Moment& m, const Aim& aim, const Want& want) {
  Hands::Finger& tap = hands_.tap;
  Hands::Finger& fire = hands_.fire;
  if (tap.down) {
    if (++tapHeld_ >= Hands::kTapFrames) {
      hands_.Up(tap);
      tapRest_ = Hands::kTapCooldown;
    }
  } else if (tapRest_ > 0) {
    --tapRest_;
  }

  // Trigger: held for an automatic gun, pulled and let go for the others.
  Vector2 at;
  if (fire.down) {
    ++fireHeld_;
    // A switch under the held finger brings out a gun that never felt the press: let go and press again.
    const bool sameGun = m.gun == firedGun_.get();
    const bool keep =
        sameGun && (aim.automaticGun ? aim.roughlyAligned && aim.canShoot && !want.button : fireHeld_ < Hands::kTapFrames);
    if (!keep) {
      hands_.Up(fire);
      fireRest_ = aim.automaticGun ? 0 : Hands::kTapFrames;
    }
  } else if (fireRest_ > 0) {
    --fireRest_;
  } else if (aim.aligned && aim.canShoot && aim.canPress && !tap.down && !want.button &&
             hands_.ButtonCentre("FireButton", at)) {
    hands_.Down(fire, at);
    fireHeld_ = 0;
    firedGun_ = m.gun;
    ++firePresses_;
  }
  if (!want.button || tap.down || tapRest_ != 0 || !aim.canPress || fire.down || !hands_.ButtonCentre(want.button, at))
    return false;
  hands_.Down(tap, at);
  tapHeld_ = 0;
  if (want.takesAuto) switchedToAuto_ = true;
  if (std::string_view(want.button) == "ThrowButton") {
    thrown_ = true;
    sinceThrow_ = 0.0f;
  }
  return true;
}
