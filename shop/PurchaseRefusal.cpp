/*
 * Runs a countdown that keeps the refusal notice on screen, started by Refused and ended in
 * Update.
 */
#include "shop/PurchaseRefusal.h"

#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

using namespace platform;

void PurchaseRefusal::Start() {
  if (text) text->gameObject->SetActive(false);
}

void PurchaseRefusal::Update() {
  // Once the time has run out the notice is left alone until the next refusal.
  if (left <= 0.0f) return;
  left -= engine->time.deltaTime;
  if (left <= 0.0f && text) text->gameObject->SetActive(false);
}

void PurchaseRefusal::Refused() {
  // Set, not added: a refusal with 0.4 s left starts again from showFor.
  left = showFor;
  if (text) {
    text->text = "Not enough points";
    text->gameObject->SetActive(true);
  }
  if (source && clip) source->PlayOneShot(clip);
}

void PurchaseRefusal::Refuse(const Player* player) {
  if (!player) return;
  if (auto* r = player->gameObject->GetComponent<PurchaseRefusal>()) r->Refused();
}
