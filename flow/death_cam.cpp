/*
 * Follows one of three courses chosen by hasChance and hasAdChance, tested in that order: revive
 * the player and destroy this object, hold the offer open, or fly the camera and leave for the
 * menu. Start finds the scene objects and, with neither flag set, begins the dead sound and panel
 * at once. While the offer is open, GiveAChance or GiveUp changes the flags and the next Update
 * follows the new course; an offer that runs out ends the same way as GiveUp.
 */
#include "flow/death_cam.h"

#include "flow/GoogleAds.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "shop/BebidasXD.h"

using namespace platform;

namespace {
// Sums of frame times land a hair off a whole-step threshold; this keeps them on the step they name.
}  // namespace

void death_cam::ShowPanel() {
  if (player && player->panel) player->panel->SetActive(true);
}

void death_cam::Start() {
  canvas = engine->Find("Canvas");
  setp = false;
  if (canvas) canvas->SetActive(false);
  adManager = engine->Find("ad");
  googleAd = adManager ? adManager->GetComponent<GoogleAds>() : nullptr;
  if (hasChance) return;
  if (hasAdChance) {
    if (adPanel) adPanel->SetActive(true);
    return;
  }
  if (audioSource && clip) {
    audioSource->clip = clip;
    audioSource->Play();
  }
  ShowPanel();
}

void death_cam::Update() {
  const float dt = engine->time.deltaTime;
  if (hasChance) {
    engine->time.timeScale = 1.0f;
    m += dt;
    time += dt;
    if (TimerReached(m, 4.0)) {
      // t starts only when m has reached 4 s, so the player returns about 5 s after the chance
      // begins; the texts stay hidden for that last second.
      t += dt;
      if (canvas) canvas->SetActive(true);
      if (player && player->texts) player->texts->SetActive(false);
      // No on-screen button may stay held through the revival.
      if (EventSystem* es = EventSystem::Current(*engine); es && canvas) es->ReleaseAllUnder(canvas.get());
      if (TimerReached(t, 1.0) && player) {
        Player* p = player.get();
        if (p->texts) p->texts->SetActive(true);
        p->gameObject->SetActive(true);
        p->murio = false;
        p->vida = 80;
        p->vidaPrivada = 100;
        p->UpdateUI();
        if (p->volume) p->volume->weight = 0.0f;
        p->revivio();
        engine->Destroy(gameObject);
        return;
      }
    }
  } else if (hasAdChance) {
    adTime += dt;
    // At half speed the 3.7 s of game time last about 7.4 s of real time.
    engine->time.timeScale = 0.5f;
    if (TimerPassed(adTime, 3.7)) {
      engine->time.timeScale = 1.0f;
      hasAdChance = false;
      playDeadSound();
      enablePermaDead = true;
      if (adPanel) adPanel->SetActive(false);
    }
  } else {
    if (adPanel) adPanel->SetActive(false);
    m += dt;
    time += dt;
    enablePermaDead = true;
  }

  // m stands still while the offer is open, so the flight starts 3 s after the offer ends, not 3 s
  // after the death.
  if (TimerReached(m, 3.0) && !hasChance && !hasAdChance && enablePermaDead) {
    // The jump to the start point happens once; repeating it would undo the movement below.
    if (!setp) {
      transform->SetPosition(DeathCamVector);
      setp = true;
    }
    transform->SetRotation(Quaternion::Euler(0.0f, -90.0f, 0.0f));
    // At 1.3 units per second the camera covers about 27 units between 3 s and 24 s.
    transform->Translate(Vector3::forward() * (1.3f * dt));
    if (TimerReached(time, 24.0)) Menu();
    // Without the ads latch, every frame from 23 s on would ask for the interstitial again.
    if (TimerReached(time, 23.0) && !ads) {
      if (googleAd) googleAd->ShowInterstitialAd();
      ads = true;
    }
    if (TimerReached(time, 20.0) && audioSource) audioSource->Stop();
  }
}

void death_cam::playDeadSound() {
  // Later calls stop here, so the sound is not restarted by a second way into permanent death.
  if (enabled) return;
  if (audioSource && clip) {
    audioSource->clip = clip;
    audioSource->Play();
  }
  ShowPanel();
  enabled = true;
  engine->time.timeScale = 1.0f;
}

void death_cam::GiveAChance() {
  if (googleAd && googleAd->loaded) {
    // The revival is granted as the advert is asked for; it does not wait for the reward.
    googleAd->ShowRewardedAd();
    if (text) text->gameObject->SetActive(true);
    // The Chance machine counts an advert revival as one of its three uses.
    if (player && player->revive) player->revive->counter += 1;
    if (player) {
      player->hasChance = true;
      player->hasAdChance = false;
    }
    // The game speed is not restored here because Update's revival branch sets it to 1.
    hasChance = true;
    hasAdChance = false;
    if (adPanel) adPanel->SetActive(false);
    if (player) player->revivedWithAd = true;
    return;
  }
  if (text) {
    text->gameObject->SetActive(true);
    text->text = "You don't have connection to Internet";
  }
  // With no loaded advert the offer ends as if it had been declined.
  GiveUp();
}

void death_cam::GiveUp() {
  // Set here too, since playDeadSound returns before its own reset when it has already run.
  engine->time.timeScale = 1.0f;
  hasChance = false;
  hasAdChance = false;
  if (adPanel) adPanel->SetActive(false);
  enablePermaDead = true;
  playDeadSound();
}

void death_cam::Menu() { engine->LoadScene("Menu"); }

const OperationTable* death_cam::Operations() const {
  static const OperationTable table = OperationTable::Of<death_cam>({
      {"GiveAChance", &death_cam::GiveAChance},
      {"GiveUp", &death_cam::GiveUp},
      {"Menu", &death_cam::Menu},
  });
  return &table;
}
