#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"

namespace platform {

/// A scriptable advertising service for tests. Each load takes the next scripted outcome of its
/// kind (or defaultOutcome): success, failure with an error, or neither advert nor error, after a
/// number of frames. A load answered after d frames runs its callback at the start of the frame
/// d + 1 frames after the one that asked. Showing records the show and, with rewardOnShow, queues
/// the reward.
class FakeAdService : public AdService {
 public:
  struct Outcome {
    enum class Result { Succeed, Fail, Nothing };
    Result result = Result::Succeed;
    std::string error = "No fill";
    int delayFrames = 0;
  };

  explicit FakeAdService(Engine& engine) : AdService(engine) {}

  Outcome defaultOutcome;
  int initializeDelayFrames = 0;
  bool rewardOnShow = true;

  /// Queues the outcome of a later load of that kind.
  FakeAdService& Script(AdKind kind, Outcome outcome);
  /// Reports the reward of a shown rewarded advert by hand (when rewardOnShow is off).
  void GrantReward(AdHandle advert);

  /// What happened, in order: "init", "load interstitial UNIT", "show rewarded", "reward"...
  const std::vector<std::string>& Calls() const { return calls_; }
  int Shows(AdKind kind) const { return shows_[static_cast<int>(kind)]; }

  void Initialize(std::function<void()> onComplete) override;
  void Tick(float unscaledDeltaTime) override;

 protected:
  void StartLoad(AdKind kind, const std::string& unitId, AdLoadCallback onLoaded) override;
  void Present(AdHandle advert, AdKind kind, AdRewardCallback onReward) override;

 private:
  struct Pending {
    int frames;
    AdKind kind;
    std::string unitId;
    Outcome outcome;
    AdLoadCallback onLoaded;
    std::function<void()> onInit;
  };
  void Resolve(Pending& p);
  std::deque<Outcome> script_[2];
  std::vector<Pending> pending_;
  std::vector<std::pair<AdHandle, AdRewardCallback>> rewards_;
  std::vector<std::string> calls_;
  int shows_[2] = {0, 0};
};

}  // namespace platform
