/*
 * Runs engine frames whose wall deltas a recording can reproduce, and replays recordings frame by
 * frame.
 */
#include "platform/input/InputDriver.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace platform {

void RecordedFrame(Engine& engine, double wallDelta) {
  // Adjusted first, so the frame runs with the very value that is noted.
  wallDelta = InputScript::RecordableDelta(wallDelta);
  engine.Service<Input>().NoteWallDelta(wallDelta);
  engine.Frame(wallDelta);
}

long Replay(Engine& engine, const InputScript& recording, double defaultDelta) {
  Input& input = engine.Service<Input>();
  input.Play(recording, true);
  long ran = 0;
  // A script without frames runs none and returns 0.
  for (long f = 1; f <= recording.LastFrame() && !engine.QuitRequested(); ++f) {
    engine.Frame(recording.DeltaOf(f).value_or(defaultDelta));
    ++ran;
  }
  return ran;
}

}  // namespace platform
