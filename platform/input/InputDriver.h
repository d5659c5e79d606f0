#pragma once
#include "platform/input/InputScript.h"

namespace platform {

class Engine;

/// Runs one frame and records its exact wall delta when the input is being recorded (what drivers
/// with --record call instead of Engine::Frame).
void RecordedFrame(Engine& engine, double wallDelta);

/// Replays a recording (or plays a script) from the engine's next frame: frames run with their
/// recorded wall deltas (defaultDelta where none was recorded) until the last recorded frame, or
/// until the game asks to quit. Returns the number of frames run.
long Replay(Engine& engine, const InputScript& recording, double defaultDelta = 1.0 / 60.0);

}  // namespace platform
