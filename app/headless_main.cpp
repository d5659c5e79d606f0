#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "scenes/SceneList.h"

// Runs the simulation without window, sound or GPU.
int main(int argc, char** argv) {
  double seconds = 10.0;
  std::string scene = scenes::kFirstScene;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (a == "--scene" && i + 1 < argc) {
      scene = argv[++i];
    } else {
      std::fprintf(stderr, "unknown argument: %s\nusage: zombies-headless [--scene NAME] [--seconds N]\n", a.c_str());
      return 2;
    }
  }
  platform::Engine engine;
  scenes::RegisterAll(engine);
  if (!engine.LoadScene(scene)) return 2;
  engine.Run(seconds, 1.0 / 60.0);
  std::printf("{\"scene\":\"%s\",\"simSeconds\":%.2f,\"liveObjects\":%zu}\n", scene.c_str(), engine.time.unscaledTime,
              engine.LiveObjectCount());
  return 0;
}
