#pragma once
#include <string>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace platform {

/// Our own advertising service: needs no network and always has an advert. A load succeeds after
/// loadDelay seconds; showing puts a full-screen advert card over everything (a UI overlay kept
/// across scene loads, blocking the controls below, holding the game still while it is up). Its
/// corner counts down closeDelay seconds; then the close control (a cross) appears and a rewarded
/// advert reports its reward. All timing is unscaled, so a paused game
/// still gets its advert closed.
class OfflineAdService : public AdService {
 public:
  explicit OfflineAdService(Engine& engine) : AdService(engine) {}

  /// Seconds from a load request to the loaded advert.
  float loadDelay = 0.25f;
  /// Seconds the card stays up before it can be closed.
  float closeDelay = 5.0f;
  /// Headline shown on the card.
  std::string headline = "ZOMBIES: one more round";
  /// Every load fails (after loadDelay), as with no network: lets the game's no-advert paths be played.
  bool failEveryLoad = false;
  /// The error text such a failed load reports.
  std::string failureText = "No advert available (adverts are switched off)";

  void Initialize(std::function<void()> onComplete) override;
  void Tick(float unscaledDeltaTime) override;

  /// The card on screen, or null.
  GameObject* Card() const { return card_.get(); }
  /// The card's close control (inactive until it may be used), or null.
  Button* CloseButton() const { return close_.get(); }
  /// Takes the card down (what the close control does).
  void CloseCard();

 protected:
  void StartLoad(AdKind kind, const std::string& unitId, AdLoadCallback onLoaded) override;
  void Present(AdHandle advert, AdKind kind, AdRewardCallback onReward) override;

 private:
  struct Pending {
    float left;
    AdKind kind;
    std::string unitId;
    AdLoadCallback onLoaded;
  };
  void BuildCard(AdKind kind);
  /// The countdown, and the close control once the time is up.
  void UpdateCard();
  std::vector<Pending> pending_;
  Ref<GameObject> card_;
  Ref<Button> close_;
  Ref<Text> countdown_;
  /// The seconds left, in the ring where the cross comes.
  Ref<Text> wait_;
  float shownFor_ = 0.0f;
  bool closable_ = false;
  AdRewardCallback reward_;
};

}  // namespace platform
