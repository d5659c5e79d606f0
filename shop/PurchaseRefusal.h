#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace platform {
class AudioSource;
class Text;
}  // namespace platform
class Player;

/// Tells the player that a station refused him for want of points: a short refusal sound and the
/// notice "Not enough points" by the stations' prompts for a moment. Lives on the player's object;
/// a station calls Refuse where its rule turns the purchase down.
class PurchaseRefusal : public platform::Behaviour {
 public:
  /// The notice, hidden until a refusal.
  platform::Ref<platform::Text> text;
  /// Where the refusal sound plays.
  platform::Ref<platform::AudioSource> source;
  platform::AudioClipPtr clip;
  /// How long the notice stays, in seconds of game time.
  float showFor = 1.5f;
  /// Time left on the notice.
  float left = 0.0f;

  void Start() override;
  void Update() override;
  /// Shows the notice and plays the sound.
  void Refused();
  /// Refused on the player's own refusal component, if he carries one.
  static void Refuse(const Player* player);
};
