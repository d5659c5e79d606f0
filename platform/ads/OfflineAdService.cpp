/*
 * Answers load requests after a delay and shows adverts as a card built from UI objects, with no
 * network involved. Tick drives both: it counts down the pending loads, then the time the current
 * card has been up. Present replaces an existing card, builds the new one and resets the timing.
 * UpdateCard refreshes the texts and, once closeDelay has passed, swaps the ring for the close
 * button and queues the reward. CloseCard takes the card down and clears its state; its
 * Covering(false) must stay paired with the Covering(true) in BuildCard.
 */
#include "platform/ads/OfflineAdService.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CursorWanted.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace platform {

namespace {

UIRect* Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
  UIRect* r = go->AddComponent<UIRect>();
  r->SetAnchorMin(anchorMin);
  r->SetAnchorMax(anchorMax);
  r->SetAnchoredPosition(position);
  r->SetSizeDelta(size);
  return r;
}

Text* Label(Engine& e, GameObject* parent, const char* name, std::string text, int size, Vector2 anchor, Vector2 pos) {
  GameObject* go = e.CreateGameObject(name, &parent->transform);
  Place(go, anchor, anchor, pos, {700, static_cast<float>(size) * 2});  // inside 720 units
  Text* t = go->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}

}  // namespace

// There is nothing to set up, so readiness is posted straight away; an empty callback is skipped
// rather than queued.
void OfflineAdService::Initialize(std::function<void()> onComplete) {
  if (onComplete) engine_.Post(std::move(onComplete));
}

void OfflineAdService::StartLoad(AdKind kind, const std::string& unitId, AdLoadCallback onLoaded) {
  pending_.push_back({loadDelay, kind, unitId, std::move(onLoaded)});
}

void OfflineAdService::Tick(float dt) {
  // Loads are sorted before any is answered, so pending_ is whole again when Complete or Fail
  // runs, and both lists keep request order. With loadDelay 0.25 and frames of 0.1 s, left goes
  // 0.15, 0.05, -0.05: the third Tick answers.
  std::vector<Pending> due, keep;
  for (Pending& p : pending_) {
    p.left -= dt;
    (p.left <= 0.0f ? due : keep).push_back(std::move(p));
  }
  pending_ = std::move(keep);
  for (Pending& p : due) {
    if (failEveryLoad)
      Fail(AdError{3, failureText}, std::move(p.onLoaded));
    else
      Complete(p.kind, p.unitId, "offline advert card for " + p.unitId, std::move(p.onLoaded));
  }

  if (!card_) return;
  shownFor_ += dt;
  UpdateCard();
}

void OfflineAdService::UpdateCard() {
  const float left = closeDelay - shownFor_;
  // Rounded up, so 4.2 seconds left reads 5 and 0 comes only when the wait is over.
  const std::string seconds = std::to_string(static_cast<int>(std::ceil(left)));
  if (Text* t = countdown_.get()) t->text = left > 0.0f ? "Close in " + seconds : "";
  if (Text* t = wait_.get()) t->text = seconds;
  // closable_ lets this run once per card, so later Ticks do not queue the reward again.
  if (!closable_ && left <= 0.0f) {
    closable_ = true;
    // The digits are a child of the ring, so switching off their parent hides both.
    if (Text* t = wait_.get()) t->gameObject->transform.Parent()->gameObject->SetActive(false);
    if (Button* b = close_.get()) b->gameObject->SetActive(true);
    if (reward_) Reward(std::move(reward_));
    reward_ = nullptr;
  }
}

void OfflineAdService::Present(AdHandle, AdKind kind, AdRewardCallback onReward) {
  // One card at a time: a second advert replaces the first.
  CloseCard();
  engine_.log.Info(std::string("showing the offline ") + (kind == AdKind::Rewarded ? "rewarded" : "interstitial") +
                   " advert card");
  BuildCard(kind);
  // Must come after CloseCard, which clears reward_. An interstitial keeps no callback.
  reward_ = kind == AdKind::Rewarded ? std::move(onReward) : nullptr;
  shownFor_ = 0.0f;
  closable_ = false;
  // Fills the empty labels now instead of on the next Tick; with a closeDelay of 0 it also shows
  // the close button and queues the reward right here.
  UpdateCard();
}

void OfflineAdService::BuildCard(AdKind kind) {
  GameObject* root = engine_.CreateGameObject("AdvertCard");
  engine_.DontDestroyOnLoad(root);
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 32000;
  canvas->scaleWithScreenSize = true;
  // The shorter side is always 720 units, so the column below fits a wide phone as a monitor.
  canvas->matchShorterSide = true;
  root->AddComponent<UIRect>()->Stretch();
  root->AddComponent<CursorWanted>();

  // Opaque: nothing of the game shows through, as under a platform's full-screen advert.
  GameObject* backdrop = engine_.CreateGameObject("Backdrop", &root->transform);
  backdrop->AddComponent<UIRect>()->Stretch();
  backdrop->AddComponent<Image>()->color = {0.06f, 0.07f, 0.09f, 1.0f};

  // A house advert for the game itself: its skull, its name, a line of copy.
  GameObject* logo = engine_.CreateGameObject("Logo", &root->transform);
  Place(logo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {150, 150});
  Image* skull = logo->AddComponent<Image>();
  skull->sprite = "skull";
  skull->color = {0.85f, 0.12f, 0.1f, 1.0f};
  skull->SetRaycastTarget(false);
  Label(engine_, root, "Headline", headline, 48, {0.5f, 0.5f}, {0, 80});
  Label(engine_, root, "Tag", "Advertisement", 20, {0.5f, 1.0f}, {0, -40});
  Label(engine_, root, "Body",
        kind == AdKind::Rewarded ? "Watch to the end to earn your reward" : "Thanks for playing",
        28, {0.5f, 0.5f}, {0, 0});
  countdown_ = Label(engine_, root, "Countdown", "", 24, {0.5f, 0.5f}, {0, -80});

  // The corner control: a ring counting down the seconds, then the cross that closes the card.
  const Color ring{0.3f, 0.32f, 0.36f, 1.0f};
  GameObject* waitObject = engine_.CreateGameObject("CloseWait", &root->transform);
  Place(waitObject, {1, 1}, {1, 1}, {-60, -60}, {80, 80});
  Image* waitRing = waitObject->AddComponent<Image>();
  waitRing->sprite = "circle";
  waitRing->color = ring;
  waitRing->SetRaycastTarget(false);
  wait_ = Label(engine_, waitObject, "Seconds", "", 36, {0.5f, 0.5f}, {0, 0});
  // Label makes a box 700 units wide; this cuts it to the ring's own 80 by 80.
  wait_->gameObject->GetComponent<UIRect>()->SetSizeDelta({80, 80});

  GameObject* closeObject = engine_.CreateGameObject("Close", &root->transform);
  Place(closeObject, {1, 1}, {1, 1}, {-60, -60}, {80, 80});
  Image* face = closeObject->AddComponent<Image>();
  face->sprite = "circle";
  face->color = {0.92f, 0.92f, 0.94f, 1.0f};
  Button* close = closeObject->AddComponent<Button>();
  close->AddListener([this] { CloseCard(); });
  Text* cross = Label(engine_, closeObject, "X", "X", 44, {0.5f, 0.5f}, {0, 0});
  cross->color = {0.08f, 0.08f, 0.1f, 1.0f};
  cross->gameObject->GetComponent<UIRect>()->SetSizeDelta({80, 80});
  closeObject->SetActive(false);

  card_ = root;
  close_ = close;
  Covering(true);
}

void OfflineAdService::CloseCard() {
  // card_ is reset below, so a repeated call skips this block and does not send Covering(false)
  // again.
  if (GameObject* card = card_.get()) {
    // Hidden at once so it stops blocking this frame; removed at the end of it.
    card->SetActive(false);
    engine_.Destroy(card);
    Covering(false);
  }
  card_.reset();
  close_.reset();
  countdown_.reset();
  wait_.reset();
  // Closing before closeDelay is up drops the reward; afterwards reward_ is already empty and the
  // queued callback still runs.
  reward_ = nullptr;
}

}  // namespace platform
