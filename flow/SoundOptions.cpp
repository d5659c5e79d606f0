#include "flow/SoundOptions.h"

#include "platform/app/PlayerSettings.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Slider.h"

using namespace platform;

void SoundOptions::Start() {
  const Audio& audio = engine->Service<Audio>();
  // Each slider's action writes all three: hold it back until every slider shows the mixer.
  starting_ = true;
  if (master) master->SetValue(audio.masterVolume);
  if (music) music->SetValue(audio.musicVolume);
  if (effects) effects->SetValue(audio.effectsVolume);
  starting_ = false;
}

void SoundOptions::SetVolumes() {
  if (starting_) return;
  Audio& audio = engine->Service<Audio>();
  if (master) audio.masterVolume = master->Value();
  if (music) audio.musicVolume = music->Value();
  if (effects) audio.effectsVolume = effects->Value();
}

void SoundOptions::OnDisable() {
  // Kept between runs once the panel closes (not on every step of a slider's drag).
  const Audio& audio = engine->Service<Audio>();
  PlayerSettings& settings = engine->Service<PlayerSettings>();
  StoredSettings& kept = settings.values;
  if (kept.masterVolume == audio.masterVolume && kept.musicVolume == audio.musicVolume &&
      kept.effectsVolume == audio.effectsVolume)
    return;
  kept.masterVolume = audio.masterVolume;
  kept.musicVolume = audio.musicVolume;
  kept.effectsVolume = audio.effectsVolume;
  settings.Save();
}

const OperationTable* SoundOptions::Operations() const {
  static const OperationTable table = OperationTable::Of<SoundOptions>({
      {"SetVolumes", &SoundOptions::SetVolumes},
  });
  return &table;
}
