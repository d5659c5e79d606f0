/*
 * Spawns the flying grenade, takes it off the stock held by GrenadeScript, and puts the hand away
 * when that stock is gone. The operation table exposes the steps by name; verify has to follow
 * Insta, since it reads the quantity Insta has just lowered.
 */
#include "weapons/GrenadeInsta.h"

#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/Explosive.h"
#include "weapons/GrenadeScript.h"

using namespace platform;

namespace {
constexpr float kThrowSpeed = 8.0f;
}

void GrenadeInsta::Insta() {
  if (Grenade && tr) {
    GameObject* copy = engine->Instantiate(*Grenade, tr->transform.Position(), tr->transform.Rotation());
    if (auto* body = copy->GetComponent<Rigidbody>()) body->velocity = tr->transform.Forward() * kThrowSpeed;
    // The damage travels with the copy: Explosive passes it on to the blast's GrenadeRange when
    // the fuse ends.
    if (auto* fuse = copy->GetComponent<Explosive>(); fuse && gs) fuse->damage = gs->damage;
  }
  if (gs) {
    gs->quantity -= 1;
    gs->thrown += 1;
    gs->WriteText();
  }
}

void GrenadeInsta::audios() {
  if (!asc) return;
  asc->clip = audio;
  asc->Play();
}

void GrenadeInsta::verify() {
  if (!gs || gs->quantity != 0) return;
  gs->returnWeapon();
  if (gs->grenadeButton) gs->grenadeButton->SetActive(false);
}

const OperationTable* GrenadeInsta::Operations() const {
  static const OperationTable table = OperationTable::Of<GrenadeInsta>({
      {"Insta", &GrenadeInsta::Insta},
      {"audios", &GrenadeInsta::audios},
      {"verify", &GrenadeInsta::verify},
  });
  return &table;
}
