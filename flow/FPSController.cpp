#include "flow/FPSController.h"

#include <string>

#include "platform/app/Application.h"
#include "platform/ui/Text.h"

using namespace platform;

void FPSController::Start() {
  fr = TargetFrameRate;
  if (TargetFrameRate > 0) engine->Service<Application>().targetFrameRate = TargetFrameRate;
  timeLeft = updateInterval;
}

void FPSController::Update() {
  // Real time, so the counter keeps running while the game is paused.
  timeLeft -= engine->time.unscaledDeltaTime;
  ++fps;
  if (timeLeft <= 0.0f) {
    if (text) text->text = "FPS: " + std::to_string(fps);
    fps = 0;
    timeLeft = updateInterval;
  }
}
