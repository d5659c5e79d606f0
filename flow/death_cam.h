#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class AudioSource;
class Text;
}  // namespace platform
class GoogleAds;
class Player;

/// The death camera copied in at the player's death: revival in place (Chance), the advert offer,
/// or the permanent death's flight over the map and the return to the menu.
class death_cam : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> canvas;
  platform::Vector3 DeathCamVector;
  double m = 0.0;
  double t = 0.0;
  double adTime = 0.0;
  bool setp = false;
  bool ads = false;
  bool enablePermaDead = false;
  /// The dead sound has been started (not the component's own enabled flag: see IsEnabled).
  bool enabled = false;
  std::string retryScene;
  double time = 0.0;
  platform::Ref<platform::GameObject> adManager;
  /// The advertising controller on adManager.
  platform::Ref<GoogleAds> googleAd;
  bool hasChance = false;
  bool hasAdChance = false;
  platform::Ref<Player> player;
  platform::AudioClipPtr clip;
  platform::Ref<platform::AudioSource> audioSource;
  platform::Ref<platform::Text> text;
  platform::Ref<platform::GameObject> adPanel;

  void Start() override;
  void Update() override;

  /// Accept the offer: a rewarded advert, then a Chance revival.
  void GiveAChance();
  /// Decline the offer: permanent death.
  void GiveUp();
  /// Loads the scene "Menu".
  void Menu();

  const platform::OperationTable* Operations() const override;

 private:
  void playDeadSound();
  void ShowPanel();
};
