/*
 * Answers loads from a script and logs what was asked of it. A request becomes a Pending that is
 * resolved at once or counted down by Tick, and Resolve hands it to the base class's Complete or
 * Fail, or posts the start-up callback. Present logs the show and then queues the reward or keeps
 * it for GrantReward.
 */
#include "platform/ads/FakeAdService.h"

#include "platform/core/Engine.h"

namespace platform {

namespace {
const char* KindName(AdKind k) { return k == AdKind::Interstitial ? "interstitial" : "rewarded"; }
}  // namespace

FakeAdService& FakeAdService::Script(AdKind kind, Outcome outcome) {
  script_[static_cast<int>(kind)].push_back(std::move(outcome));
  return *this;
}

void FakeAdService::Initialize(std::function<void()> onComplete) {
  calls_.push_back("init");
  Pending p{initializeDelayFrames, AdKind::Interstitial, "", {}, nullptr, std::move(onComplete)};
  if (p.frames <= 0) {
    Resolve(p);
  } else {
    pending_.push_back(std::move(p));
  }
}

void FakeAdService::StartLoad(AdKind kind, const std::string& unitId, AdLoadCallback onLoaded) {
  calls_.push_back(std::string("load ") + KindName(kind) + " " + unitId);
  auto& queue = script_[static_cast<int>(kind)];
  Outcome o = defaultOutcome;
  // A scripted outcome is used up by one load; defaultOutcome serves any number of them.
  if (!queue.empty()) {
    o = queue.front();
    queue.pop_front();
  }
  Pending p{o.delayFrames, kind, unitId, o, std::move(onLoaded), nullptr};
  if (p.frames <= 0) {
    Resolve(p);
  } else {
    pending_.push_back(std::move(p));
  }
}

void FakeAdService::Resolve(Pending& p) {
  if (p.onInit) {
    engine_.Post(std::move(p.onInit));
    return;
  }
  switch (p.outcome.result) {
    case Outcome::Result::Succeed:
      Complete(p.kind, p.unitId, "fake response for " + p.unitId, std::move(p.onLoaded));
      break;
    case Outcome::Result::Fail: Fail(AdError{3, p.outcome.error}, std::move(p.onLoaded)); break;
    case Outcome::Result::Nothing: Fail(std::nullopt, std::move(p.onLoaded)); break;
  }
}

void FakeAdService::Tick(float) {
  // In request order, so equal delays answer in the order they were asked.
  std::vector<Pending> due, keep;
  // A delay of 2 goes to 1 in the first Tick and is kept, then to 0 in the second and is answered.
  for (Pending& p : pending_) (--p.frames <= 0 ? due : keep).push_back(std::move(p));
  pending_ = std::move(keep);
  for (Pending& p : due) Resolve(p);
}

void FakeAdService::Present(AdHandle advert, AdKind kind, AdRewardCallback onReward) {
  calls_.push_back(std::string("show ") + KindName(kind));
  ++shows_[static_cast<int>(kind)];
  // An interstitial, or a rewarded show without a callback, is counted but leaves no reward to
  // grant.
  if (kind != AdKind::Rewarded || !onReward) return;
  if (rewardOnShow) {
    calls_.push_back("reward");
    Reward(std::move(onReward));
  } else {
    rewards_.emplace_back(advert, std::move(onReward));
  }
}

void FakeAdService::GrantReward(AdHandle advert) {
  for (auto it = rewards_.begin(); it != rewards_.end(); ++it) {
    if (it->first == advert) {
      calls_.push_back("reward");
      Reward(std::move(it->second));
      // Erasing makes a second grant for the same advert do nothing. It also invalidates the
      // iterator, so the loop must end here.
      rewards_.erase(it);
      return;
    }
  }
}

}  // namespace platform
