#pragma once
#include <memory>

#include "platform/ads/AdService.h"
#include "platform/core/Subsystem.h"

namespace platform {

class Engine;

/// The advertising facility: holds the service in use (our offline service unless another is set)
/// and keeps its timers running in unscaled time, so adverts work while the game is paused.
class Adverts : public Subsystem {
 public:
  explicit Adverts(Engine& engine);
  ~Adverts() override;
  int Order() const override { return -800; }
  void BeginFrame(float unscaledDeltaTime) override;

  /// The service in use.
  AdService& Service() { return *service_; }
  /// Counts a failed load of one kind of advert over the whole run (scenes come and go, the count
  /// stays) and returns the count, so a failing service is logged once and then by its count.
  long NoteLoadFailure(AdKind kind) { return ++loadFailures_[kind == AdKind::Interstitial ? 0 : 1]; }
  /// Whether a failure count is one to report: the first, then 10, 100, 1000...
  static bool IsReportedFailure(long count);
  /// Replaces the service (tests install a fake); returns the new one.
  template <class S, class... Args>
  S& Use(Args&&... args) {
    auto s = std::make_unique<S>(engine_, std::forward<Args>(args)...);
    S& ref = *s;
    service_ = std::move(s);
    return ref;
  }

 private:
  Engine& engine_;
  std::unique_ptr<AdService> service_;
  long loadFailures_[2] = {0, 0};
};

}  // namespace platform
