#pragma once
#include <optional>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

/// The advertising controller: starts the advert service, keeps at most one loaded advert of each
/// kind, reloads a missing one every 35 s (with a short burst of retries after a failed load) and
/// shows adverts on request. One per scene that shows adverts; in the maps it sits on "ad".
class GoogleAds : public platform::Behaviour {
 public:
  /// The main menu's object (tag "Menu"), once found; none in the maps.
  platform::Ref<platform::GameObject> m;
  /// The menu component on m: the one that offers "ReadSelectedLevel".
  platform::Ref<platform::Component> menu;
  /// A rewarded advert has been loaded (cleared only by a failed rewarded load).
  bool loaded = false;
  /// The last interstitial request showed an advert.
  bool showed1 = false;
  /// A rewarded advert reported its reward.
  bool showed2 = false;
  /// Reload-cycle timer, physics-step time.
  float time = 0.0f;
  /// Retries left in this cycle, shared by both kinds (reset by each cycle).
  int contar = 0;
  std::string _adUnitIdIntersticial = "zombies-house-interstitial";
  platform::AdHandle _interstitialAd;
  std::string _adUnitIdRewarded = "zombies-house-rewarded";
  platform::AdHandle _rewardedAd;

  GoogleAds() = default;
  /// A copy loads its own adverts: handles are never shared.
  GoogleAds(const GoogleAds& o);

  /// Starts the service; once it is ready, loads one advert of each kind.
  void Start() override;
  /// The 35 s reload cycle.
  void FixedUpdate() override;
  /// Hands the adverts back to the service.
  void OnDestroy() override;

  /// Finds the main menu, so that showing the interstitial also starts the chosen map.
  void FindMenu();
  /// Loads an interstitial advert (dropping the one held).
  void LoadInterstitialAd();
  /// Loads a rewarded advert (dropping the one held).
  void LoadRewardedAd();
  /// Shows the interstitial if it can be shown; in the menu, then loads the chosen map.
  void ShowInterstitialAd();
  /// Shows the rewarded advert if it can be shown.
  void ShowRewardedAd();

  const platform::OperationTable* Operations() const override;

 private:
  platform::AdService& Service() const;
  /// Logs a failed load: the first of the run whole, then its count now and then.
  void NoteLoadFailure(platform::AdKind kind, const std::string& what, const std::optional<platform::AdError>& error);
  /// Keeps a newly loaded advert, handing back one it replaces.
  void Keep(platform::AdHandle& slot, platform::AdHandle advert);
};
