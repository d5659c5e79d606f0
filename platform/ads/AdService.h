#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Engine;

/// The two kinds of full-screen advert.
enum class AdKind { Interstitial, Rewarded };

/// An advert owned by the advertising service; 0 is none. Once destroyed it must not be used again
/// (the service ignores it).
struct AdHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const AdHandle&) const = default;
};

/// Why an advert did not load.
struct AdError {
  int code = 0;
  std::string message;
};

/// A load request (the default request carries nothing).
struct AdRequest {};

/// What a rewarded advert grants when it reports its reward.
struct AdReward {
  std::string type = "reward";
  double amount = 1.0;
};

/// Receives the advert (or none) and the load error (or none).
using AdLoadCallback = std::function<void(AdHandle advert, std::optional<AdError> error)>;
/// Runs when a rewarded advert reports its reward.
using AdRewardCallback = std::function<void(const AdReward&)>;

/// The advertising service the game's advert controller talks to. Every callback is queued with
/// Engine::Post, so it runs on the game thread at the start of a later frame, never inside the call
/// that asked for it, and callbacks run in the order the service completes the work.
class AdService {
 public:
  explicit AdService(Engine& engine) : engine_(engine) {}
  virtual ~AdService() = default;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  /// Starts the service; onComplete runs once it is ready.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  /// Loads an advert for a unit identifier.
  void Load(AdKind kind, const std::string& unitId, const AdRequest& request, AdLoadCallback onLoaded);
  void LoadInterstitial(const std::string& unitId, const AdRequest& request, AdLoadCallback onLoaded) {
    Load(AdKind::Interstitial, unitId, request, std::move(onLoaded));
  }
  void LoadRewarded(const std::string& unitId, const AdRequest& request, AdLoadCallback onLoaded) {
    Load(AdKind::Rewarded, unitId, request, std::move(onLoaded));
  }
  /// True only for a loaded advert that has not been shown or destroyed.
  bool CanShow(AdHandle advert) const;
  /// Shows an advert full screen and returns at once; an advert that cannot be shown is ignored.
  void Show(AdHandle advert);
  /// Shows a rewarded advert; onReward runs when the service reports the reward.
  void Show(AdHandle advert, AdRewardCallback onReward);
  /// Frees an advert.
  void Destroy(AdHandle advert);
  /// Printable response information of a loaded advert ("" for none).
  std::string ResponseInfo(AdHandle advert) const;
  /// Printable text of a load error ("" for none).
  static std::string ErrorText(const std::optional<AdError>& error) { return error ? error->message : ""; }
  /// The kind of a live advert.
  std::optional<AdKind> KindOf(AdHandle advert) const;

  /// Advances the service's own timers (the Adverts facility calls it every frame, unscaled).
  virtual void Tick(float /*unscaledDeltaTime*/) {}

 protected:
  /// Starts the actual loading; the service later calls Complete or Fail.
  virtual void StartLoad(AdKind kind, const std::string& unitId, AdLoadCallback onLoaded) = 0;
  /// Puts a shown advert on screen.
  virtual void Present(AdHandle advert, AdKind kind, AdRewardCallback onReward) = 0;
  /// Makes a new loaded advert and queues the success callback.
  AdHandle Complete(AdKind kind, const std::string& unitId, std::string responseInfo, AdLoadCallback onLoaded);
  /// Queues a failure callback (error may be empty: no advert and no error).
  void Fail(std::optional<AdError> error, AdLoadCallback onLoaded);
  /// Queues a reward callback.
  void Reward(AdRewardCallback onReward, AdReward reward = {});
  /// An advert covers the screen (on) or has left it (off): the game is held still meanwhile, as a
  /// phone holds an app under a full-screen advert.
  void Covering(bool on);
  Engine& engine_;

 private:
  struct Advert {
    AdHandle handle;
    AdKind kind;
    std::string unitId;
    std::string response;
    bool shown = false;
  };
  const Advert* Find(AdHandle h) const;
  std::vector<Advert> adverts_;
  std::uint64_t nextId_ = 1;
};

}  // namespace platform
