/*
 * Fixes the two figures of the game-over card once, at Start, and from then on only switches the
 * card on or off. Update follows the death camera's flags each frame, so the card appears when the
 * last chance to revive is gone.
 */
#include "flow/GameOverCard.h"

#include <cmath>
#include <cstdio>

#include "flow/death_cam.h"
#include "platform/ui/Text.h"
#include "zombies/Spawneador.h"

using namespace platform;

// 247.9 gives 247 whole seconds, so "4:07". Zero and negative input give "0:00", and minutes run
// on past an hour: 3725 gives "62:05".
std::string MinutesAndSeconds(double seconds) {
  const long whole = seconds > 0.0 ? static_cast<long>(std::floor(seconds)) : 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", whole / 60, whole % 60);
  return buf;
}

void GameOverCard::Start() {
  // The card's camera is copied in at the death, so its start is the moment of death.
  survived = engine->time.time;
  if (GameObject* spawner = engine->Find("Spawner"))
    if (auto* s = spawner->GetComponent<Spawneador>()) round = s->ronda;
  if (roundText) roundText->text = std::to_string(round);
  if (timeText) timeText->text = MinutesAndSeconds(survived);
}

void GameOverCard::Update() {
  // Either chance still open, the ordinary one or the advert's, keeps the card hidden.
  const bool over = cam && cam->enablePermaDead && !cam->hasChance && !cam->hasAdChance;
  if (card && card->ActiveSelf() != over) card->SetActive(over);
}
