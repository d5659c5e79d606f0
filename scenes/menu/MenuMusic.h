#pragma once
#include "platform/audio/AudioClip.h"

namespace scenes {

/// The main menu's music: a slow minor arpeggio over a low drone, a loop of four bars.
platform::AudioClipPtr MenuMusic();

}  // namespace scenes
