/*
 * Loads adverts through the shared advert service, holds them by handle and shows them on request.
 * Start waits for the service and asks for both kinds; FixedUpdate later asks again for whichever
 * slot is empty. Loads answer through callbacks, where a success goes through Keep and a failure
 * spends retries from contar, a budget both kinds share. FindMenu has to run before
 * ShowInterstitialAd if that call is also to start the chosen map.
 */
#include "flow/GoogleAds.h"

#include "platform/ads/Adverts.h"

using namespace platform;

// The handles, flags, timer and retry count are left at their defaults, since two controllers
// holding one handle would both destroy it.
GoogleAds::GoogleAds(const GoogleAds& o)
    : Behaviour(o),
      m(o.m),
      menu(o.menu),
      _adUnitIdIntersticial(o._adUnitIdIntersticial),
      _adUnitIdRewarded(o._adUnitIdRewarded) {}

AdService& GoogleAds::Service() const { return engine->Service<Adverts>().Service(); }

void GoogleAds::Start() {
  // The service answers on a later frame; by then this controller may have gone with its scene.
  Ref<GoogleAds> self(this);
  Service().Initialize([self] {
    if (GoogleAds* g = self.get()) {
      g->LoadInterstitialAd();
      g->LoadRewardedAd();
    }
  });
}

// Only an empty slot is reloaded, because the load methods drop the advert they find. Setting
// contar back to 0 gives the next failures a fresh set of retries.
void GoogleAds::FixedUpdate() {
  time += engine->time.deltaTime;
  if (!TimerReached(time, 35.0)) return;
  if (!_interstitialAd) LoadInterstitialAd();
  if (!_rewardedAd) LoadRewardedAd();
  time = 0.0f;
  contar = 0;
}

// Without the service there is nothing to hand back to, but the handles are cleared all the same.
void GoogleAds::OnDestroy() {
  if (Adverts* adverts = engine->FindService<Adverts>()) {
    if (_interstitialAd) adverts->Service().Destroy(_interstitialAd);
    if (_rewardedAd) adverts->Service().Destroy(_rewardedAd);
  }
  _interstitialAd = {};
  _rewardedAd = {};
}

void GoogleAds::Keep(AdHandle& slot, AdHandle advert) {
  // Two retries in flight can both succeed: the controller holds one advert of a kind, never two.
  if (slot && slot != advert) Service().Destroy(slot);
  slot = advert;
}

// The old menu is forgotten first, so a failed search leaves none. The component is recognised by
// the operation it offers, not by its type, and the first match wins.
void GoogleAds::FindMenu() {
  m = engine->FindWithTag("Menu");
  menu = nullptr;
  if (!m) return;
  for (const auto& c : m->Components())
    if (const OperationTable* ops = c->Operations(); ops && ops->Find("ReadSelectedLevel")) {
      menu = c.get();
      break;
    }
}

// A failing service fails every load: its first failure is told whole, then only its count.
void GoogleAds::NoteLoadFailure(AdKind kind, const std::string& what, const std::optional<AdError>& error) {
  // The count is kept by the Adverts service, per kind, not by this controller.
  const long n = engine->Service<Adverts>().NoteLoadFailure(kind);
  if (n == 1) {
    engine->log.Error(what + " failed to load an ad with error : " + AdService::ErrorText(error));
  } else if (Adverts::IsReportedFailure(n)) {
    engine->log.Warning(what + " failed to load " + std::to_string(n) + " times so far (last error : " +
                        AdService::ErrorText(error) + ")");
  }
}

void GoogleAds::LoadInterstitialAd() {
  if (_interstitialAd) {
    Service().Destroy(_interstitialAd);
    _interstitialAd = {};
  }
  engine->log.Info("Loading the interstitial ad.");
  Ref<GoogleAds> self(this);
  Service().LoadInterstitial(_adUnitIdIntersticial, AdRequest{}, [self](AdHandle ad, std::optional<AdError> error) {
    GoogleAds* g = self.get();
    if (!g) return;
    if (!ad || error) {
      // contar counts the retries already spent and rises before each load, so even a load that
      // failed at once could not recurse without end. From 0, one failure asks for three more
      // loads; if those fail too, they find contar at 3 and only report, making four failures
      // noted.
      while (g->contar < 3) {
        ++g->contar;
        g->LoadInterstitialAd();
      }
      g->NoteLoadFailure(AdKind::Interstitial, "interstitial ad", error);
      // A handle that came with an error never reaches the slot, so it is handed back here.
      if (ad) g->Service().Destroy(ad);
      return;
    }
    g->engine->log.Info("Interstitial ad loaded with response : " + g->Service().ResponseInfo(ad));
    g->Keep(g->_interstitialAd, ad);
  });
}

void GoogleAds::LoadRewardedAd() {
  if (_rewardedAd) {
    Service().Destroy(_rewardedAd);
    _rewardedAd = {};
  }
  engine->log.Info("Loading the rewarded ad.");
  Ref<GoogleAds> self(this);
  Service().LoadRewarded(_adUnitIdRewarded, AdRequest{}, [self](AdHandle ad, std::optional<AdError> error) {
    GoogleAds* g = self.get();
    if (!g) return;
    if (!ad || error) {
      g->NoteLoadFailure(AdKind::Rewarded, "Rewarded ad", error);
      g->loaded = false;
      if (ad) g->Service().Destroy(ad);
      // The limit of 6 is on the same counter: if interstitial failures have already spent 3,
      // three retries are left for this kind.
      while (g->contar < 6) {
        ++g->contar;
        g->LoadRewardedAd();
      }
      return;
    }
    g->engine->log.Info("Rewarded ad loaded with response : " + g->Service().ResponseInfo(ad));
    g->Keep(g->_rewardedAd, ad);
    g->loaded = true;
  });
}

void GoogleAds::ShowInterstitialAd() {
  if (_interstitialAd && Service().CanShow(_interstitialAd)) {
    engine->log.Info("Showing interstitial ad.");
    showed1 = true;
    Service().Show(_interstitialAd);
  } else {
    showed1 = false;
  }
  // Runs whether or not an advert was shown, so a missing advert never keeps the player from the
  // map.
  if (Component* c = menu.get())
    if (const OperationTable* ops = c->Operations())
      if (const OperationTable::Fn* read = ops->Find("ReadSelectedLevel")) (*read)(*c);
}

void GoogleAds::ShowRewardedAd() {
  if (!_rewardedAd || !Service().CanShow(_rewardedAd)) return;
  Ref<GoogleAds> self(this);
  // showed2 is set by the reward callback, not by the showing, so an advert that gives no reward
  // leaves it as it was.
  Service().Show(_rewardedAd, [self](const AdReward&) {
    if (GoogleAds* g = self.get()) {
      g->showed2 = true;
      g->engine->log.Info("Anuncio para revivir esta en uso");
    }
  });
}

const OperationTable* GoogleAds::Operations() const {
  static const OperationTable table = OperationTable::Of<GoogleAds>({
      {"FindMenu", &GoogleAds::FindMenu},
      {"LoadInterstitialAd", &GoogleAds::LoadInterstitialAd},
      {"LoadRewardedAd", &GoogleAds::LoadRewardedAd},
      {"ShowInterstitialAd", &GoogleAds::ShowInterstitialAd},
      {"ShowRewardedAd", &GoogleAds::ShowRewardedAd},
  });
  return &table;
}
