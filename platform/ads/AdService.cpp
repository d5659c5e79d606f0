/*
 * Keeps the list of loaded adverts and lets each be shown once. Load passes the request to
 * StartLoad; Complete then records an advert under a new handle, while Fail records nothing.
 * Results and rewards go to the caller's callbacks through the engine's Post instead of being
 * called directly.
 */
#include "platform/ads/AdService.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

void AdService::Load(AdKind kind, const std::string& unitId, const AdRequest&, AdLoadCallback onLoaded) {
  StartLoad(kind, unitId, std::move(onLoaded));
}

const AdService::Advert* AdService::Find(AdHandle h) const {
  for (const Advert& a : adverts_)
    if (a.handle == h) return &a;
  return nullptr;
}

bool AdService::CanShow(AdHandle advert) const {
  const Advert* a = Find(advert);
  return a && !a->shown;
}

void AdService::Show(AdHandle advert) { Show(advert, nullptr); }

void AdService::Show(AdHandle advert, AdRewardCallback onReward) {
  auto it = std::find_if(adverts_.begin(), adverts_.end(), [&](const Advert& a) { return a.handle == advert; });
  if (it == adverts_.end() || it->shown) return;
  // Marked before presenting, so the first Show uses the advert up and another one returns early
  // even while it is on screen.
  it->shown = true;
  Present(advert, it->kind, std::move(onReward));
}

void AdService::Destroy(AdHandle advert) {
  adverts_.erase(std::remove_if(adverts_.begin(), adverts_.end(), [&](const Advert& a) { return a.handle == advert; }),
                 adverts_.end());
}

std::string AdService::ResponseInfo(AdHandle advert) const {
  const Advert* a = Find(advert);
  return a ? a->response : "";
}

std::optional<AdKind> AdService::KindOf(AdHandle advert) const {
  const Advert* a = Find(advert);
  return a ? std::optional<AdKind>(a->kind) : std::nullopt;
}

AdHandle AdService::Complete(AdKind kind, const std::string& unitId, std::string responseInfo, AdLoadCallback onLoaded) {
  AdHandle h{nextId_++};
  adverts_.push_back({h, kind, unitId, std::move(responseInfo)});
  // The advert is already in the list when the callback is posted, so its handle can be passed to
  // Show from there.
  if (onLoaded) engine_.Post([cb = std::move(onLoaded), h] { cb(h, std::nullopt); });
  return h;
}

void AdService::Fail(std::optional<AdError> error, AdLoadCallback onLoaded) {
  // The error may be absent too, so the empty handle is what marks a failure.
  if (onLoaded) engine_.Post([cb = std::move(onLoaded), e = std::move(error)] { cb(AdHandle{}, e); });
}

void AdService::Reward(AdRewardCallback onReward, AdReward reward) {
  if (onReward) engine_.Post([cb = std::move(onReward), r = std::move(reward)] { cb(r); });
}

void AdService::Covering(bool on) { engine_.Suspend(Suspension::Advert, on); }

}  // namespace platform
