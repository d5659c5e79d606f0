/*
 * Splits its life on activated: untaken, it counts toward 30 s and destroys itself; once the
 * player touches it, it counts 28 s, ends the effect and then goes. Activate and Desactivate each
 * gather the tagged zombies afresh, the first cutting health to 1, the second restoring it from
 * vidaPrivada. The spawner's instaKillEnabled flag follows the effect, and overlapping pick-ups
 * are settled through OtherActive.
 */
#include "zombies/InstaKill.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "zombies/Enemy.h"
#include "zombies/Spawneador.h"

using namespace platform;

void InstaKill::Start() {
  image = engine->Find("SkullImage");
  s = engine->Find("Spawner");
  spawner = s ? s->GetComponent<Spawneador>() : nullptr;
  mesh = GetComponent<MeshRenderer>();
}

void InstaKill::Update() {
  // Repeated every frame, so Activate has to disable the mesh too, or the skull it hides would
  // come back on the next update.
  if (skull && mesh) skull->SetActive(mesh->IsEnabled());
  const float dt = engine->time.deltaTime;
  if (!activated) {
    timeToActivate += dt;
    if (TimerReached(timeToActivate, 30.0)) engine->Destroy(gameObject);
    return;
  }
  timeToDestroy += dt;
  if (TimerReached(timeToDestroy, 28.0)) {
    Desactivate();
    engine->Destroy(gameObject);
  }
}

void InstaKill::OnTriggerEnter(Collider& other) {
  if (activated || !other.gameObject->CompareTag("Player")) return;
  Activate();
}

// Pick-ups already being destroyed don't count: if two run out in the same frame, the first leaves
// the effect to the second, and the second ends it.
InstaKill* InstaKill::OtherActive() const {
  for (InstaKill* k : engine->FindObjectsOfType<InstaKill>())
    if (k != this && k->activated && !k->IsDestroying()) return k;
  return nullptr;
}

void InstaKill::Activate() {
  InstaKill* other = OtherActive();
  otherInsta = other ? other->gameObject : nullptr;
  otherInstaIsEnabled = other != nullptr;
  if (spawner) spawner->instaKillEnabled = true;
  if (auto* idle = GetComponent<Animation>()) idle->SetEnabled(false);
  if (auto* zone = GetComponent<Collider>()) zone->SetEnabled(false);
  if (skull) skull->SetActive(false);
  activated = true;
  enemies.clear();
  for (GameObject* go : engine->FindGameObjectsWithTag("TargetFollow")) enemies.emplace_back(go);
  if (source && clip) source->PlayOneShot(clip);
  if (image)
    if (auto* icon = image->GetComponent<Animation>()) {
      icon->Stop();
      icon->Play("InstaKillImage");
    }
  if (mesh) mesh->SetEnabled(false);
  int n = 0;
  for (const Ref<GameObject>& go : enemies) {
    Enemy* e = go ? go->GetComponent<Enemy>() : nullptr;
    // The big ones are spared.
    if (!e || !(go->transform.LocalScale().x < 1.5f)) continue;
    engine->log.Info("InstaKill: zombie " + std::to_string(++n) + " a un golpe");
    // A zombie at 0 or below is left alone, since writing 1 would give it health again.
    if (e->vida > 0.0f) e->vida = 1.0f;
  }
}

void InstaKill::Desactivate() {
  // A later insta-kill ends the effect when its own 28 s are over.
  if (OtherActive()) return;
  enemies.clear();
  for (GameObject* go : engine->FindGameObjectsWithTag("TargetFollow")) enemies.emplace_back(go);
  int n = 0;
  for (const Ref<GameObject>& go : enemies) {
    Enemy* e = go ? go->GetComponent<Enemy>() : nullptr;
    if (!e) continue;
    engine->log.Info("InstaKill terminado: zombie " + std::to_string(++n) + " recupera su vida");
    if (e->vida > 0.0f) e->vida = e->vidaPrivada;
  }
  // Reached only past the early return, so the flag stays up while another taken pick-up runs.
  if (spawner) spawner->instaKillEnabled = false;
}
