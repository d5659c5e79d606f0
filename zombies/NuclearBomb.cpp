/*
 * On the player's touch it gathers the tagged zombies, kills them through Enemy::Dead, pays the
 * player and hides itself. The timer in Update removes the object later.
 */
#include "zombies/NuclearBomb.h"

#include <string>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "player/Player.h"
#include "zombies/Enemy.h"

using namespace platform;

void NuclearBomb::Start() { mesh = GetComponent<MeshRenderer>(); }

void NuclearBomb::Update() {
  if (Bomb && mesh) Bomb->SetActive(mesh->IsEnabled());
  if (activated) return;
  timeToActivate += engine->time.deltaTime;
  if (TimerReached(timeToActivate, 30.0)) engine->Destroy(gameObject);
}

void NuclearBomb::OnTriggerEnter(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  player = other.gameObject->GetComponent<Player>();
  enemies.clear();
  // Gathered before the first kill, so the loop below walks a fixed list whatever Dead changes in
  // the scene.
  for (GameObject* go : engine->FindGameObjectsWithTag("TargetFollow")) enemies.emplace_back(go);
  if (auto* idle = GetComponent<Animation>()) idle->SetEnabled(false);
  for (const Ref<GameObject>& go : enemies) {
    Enemy* e = go ? go->GetComponent<Enemy>() : nullptr;
    // The principal zombie is the one Spawneador copies as its low template.
    if (!e || e->principal) continue;
    ++index;
    engine->log.Info("Bomba: zombie " + std::to_string(index) + " muerto");
    // Health is zeroed first, so Dead runs on a zombie with none left.
    e->vida = 0.0f;
    e->Dead();
  }
  if (source && clip) source->PlayOneShot(clip);
  if (player) {
    player->points += 400;
    player->UpdateUI();
  }
  if (auto* zone = GetComponent<Collider>()) zone->SetEnabled(false);
  if (mesh) mesh->SetEnabled(false);
  if (Bomb) Bomb->SetActive(false);
}
