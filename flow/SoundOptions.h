#pragma once
#include "platform/core/Engine.h"
#include "platform/core/Operations.h"

namespace platform {
class Slider;
}

/// The options' sound sliders: master, music and effects volume (0..1), applied to the mixer live
/// as a slider moves. The mixer keeps them across scene loads, so the sliders start from it; the
/// settings file keeps them between runs, written when the panel closes.
class SoundOptions : public platform::Behaviour {
 public:
  platform::Ref<platform::Slider> master, music, effects;

  void Start() override;
  void OnDisable() override;
  /// Writes the three sliders into the mixer (the action of each slider).
  void SetVolumes();

  const platform::OperationTable* Operations() const override;

 private:
  bool starting_ = false;
};
