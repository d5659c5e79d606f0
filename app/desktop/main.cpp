#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "app/desktop/Gl.h"
#include "app/desktop/GlRenderer.h"
#include "app/desktop/SdlAudio.h"
#include "app/desktop/SdlInput.h"
#include "app/desktop/UiRenderer.h"
#include "platform/app/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "flow/ReflectionProbeController.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/UISystem.h"
#include "scenes/SceneList.h"
#include "scenes/render_showcase/RenderShowcase.h"

namespace {

struct Options {
  std::string scene = scenes::kFirstScene;
  int frames = 0;
  std::string screenshot;
  std::string input;
  std::string record;
  int width = 1280;
  int height = 720;
  bool stats = false;
  bool fullscreen = false;
  int quality = -1;
  float renderScale = 0.0f;
  /// Effects switched on at start for measurements: "aa", "bloom", "blur", "reflections".
  std::vector<std::string> effects;
  bool effectsGiven = false;
};

const char* kUsage =
    "usage: zombies [--scene NAME] [--width W] [--height H] [--fullscreen] [--stats]\n"
    "               [--frames N] [--screenshot FILE.png] [--input FILE] [--record FILE]\n"
    "               [--quality N] [--render-scale S] [--effects all|none|aa,bloom,blur,reflections]\n";

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--scene" && next(v)) {
      o.scene = v;
    } else if (a == "--frames" && next(v)) {
      o.frames = std::atoi(v.c_str());
    } else if (a == "--screenshot" && next(v)) {
      o.screenshot = v;
    } else if (a == "--input" && next(v)) {
      o.input = v;
    } else if (a == "--record" && next(v)) {
      o.record = v;
    } else if (a == "--width" && next(v)) {
      o.width = std::atoi(v.c_str());
    } else if (a == "--height" && next(v)) {
      o.height = std::atoi(v.c_str());
    } else if (a == "--quality" && next(v)) {
      o.quality = std::atoi(v.c_str());
    } else if (a == "--render-scale" && next(v)) {
      o.renderScale = static_cast<float>(std::atof(v.c_str()));
    } else if (a == "--effects" && next(v)) {
      o.effectsGiven = true;
      if (v == "all") v = "aa,bloom,blur,reflections";
      if (v == "none") v.clear();
      std::stringstream list(v);
      std::string item;
      while (std::getline(list, item, ',')) {
        if (item != "aa" && item != "bloom" && item != "blur" && item != "reflections") {
          std::fprintf(stderr, "--effects: unknown effect '%s' (aa, bloom, blur, reflections or all)\n", item.c_str());
          return false;
        }
        o.effects.push_back(item);
      }
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else {
      std::fprintf(stderr, "unknown or incomplete argument: %s\n%s", a.c_str(), kUsage);
      return false;
    }
  }
  if (o.width <= 0 || o.height <= 0) {
    std::fprintf(stderr, "width and height must be positive\n");
    return false;
  }
  if (!o.screenshot.empty() && o.frames <= 0) o.frames = 1;
  return true;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The font ships in app/assets: next to the executable when installed, else in the source tree.
std::string FindAsset(const char* name) {
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("ZOMBIES_ASSETS")) dirs.push_back(env);
  if (char* base = SDL_GetBasePath()) {
    dirs.push_back(std::string(base) + "assets");
    SDL_free(base);
  }
  dirs.push_back(ZOMBIES_ASSET_DIR);
  for (const std::string& d : dirs) {
    std::string path = d + "/" + name;
    if (std::ifstream(path).good()) return path;
  }
  return std::string(ZOMBIES_ASSET_DIR) + "/" + name;
}

// For measuring the frame budget: the chosen effects of the settings, on from the start.
void EffectsOn(platform::Engine& engine, const std::vector<std::string>& effects) {
  auto has = [&](const char* e) { return std::find(effects.begin(), effects.end(), e) != effects.end(); };
  for (platform::PostProcessVolume* v : engine.FindObjectsOfType<platform::PostProcessVolume>(true)) {
    if (v->gameObject->name != "PostProcess") continue;  // the scene's settings volume, not the hurt flash
    v->bloom.active = has("bloom");
    v->motionBlur.active = has("blur");
    v->SetEnabled(true);
  }
  for (platform::Camera* c : engine.FindObjectsOfType<platform::Camera>(true)) {
    if (c->gameObject->tag != "MainCamera") continue;
    if (has("aa")) c->antialiasing = platform::AntialiasingMode::SubpixelMorphological;
    if (has("reflections") && engine.FindObjectsOfType<platform::ReflectionProbe>(true).empty()) {
      platform::GameObject* probe = engine.CreateGameObject("ReflectionProbe");
      probe->transform.SetPosition(c->transform->Position());
      probe->AddComponent<platform::ReflectionProbe>()->size = {80, 40, 80};
    }
  }
  for (platform::ReflectionProbe* p : engine.FindObjectsOfType<platform::ReflectionProbe>(true)) {
    if (!has("reflections")) {
      p->gameObject->SetActive(false);
    } else if (!p->gameObject->GetComponent<ReflectionProbeController>()) {
      p->gameObject->AddComponent<ReflectionProbeController>();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!Parse(argc, argv, opt)) return 2;
  const bool capture = !opt.screenshot.empty();

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  // Touches arrive as touches only; the mouse stays the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // every pass draws into our own targets
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow("Zombies", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width,
                                        opt.height, flags);
  if (!window) {
    std::fprintf(stderr, "window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    std::fprintf(stderr, "OpenGL 3.3 core context: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  if (const char* missing = zgl::Load(SDL_GL_GetProcAddress)) {
    std::fprintf(stderr, "OpenGL entry point missing: %s\n", missing);
    return 1;
  }
  // Screenshots run as fast as they can; play waits for the display.
  SDL_GL_SetSwapInterval(capture ? 0 : 1);

  app::GlRenderer renderer;
  std::string error;
  if (!renderer.Init(error)) {
    std::fprintf(stderr, "renderer: %s\n", error.c_str());
    return 1;
  }

  app::UiRenderer ui;
  if (!ui.Init(FindAsset("DejaVuSans.ttf"), error)) {
    std::fprintf(stderr, "ui: %s\n", error.c_str());
    return 1;
  }

  platform::Engine engine;
  auto& application = engine.Service<platform::Application>();
  application.openUrlHandler = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
  std::optional<platform::InputScript> replay;
  if (!opt.input.empty()) {
    std::ifstream in(opt.input);
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto script = platform::InputScript::Parse(text.str(), &why);
    if (!in || !script) {
      std::fprintf(stderr, "input script %s: %s\n", opt.input.c_str(), in ? why.c_str() : "cannot read");
      return 2;
    }
    engine.Service<platform::Input>().Play(*script);
    replay = std::move(script);
  }
  // A recording keeps every input event with each frame's wall time, so a session replays exactly.
  if (!opt.record.empty()) engine.Service<platform::Input>().StartRecording();
  app::SdlInput sdlInput(window, engine);
  // Screenshots stay silent (and need no sound device); play sends the mixer to SDL.
  app::SdlAudio sound;
  if (!capture) sound.Open(engine.Service<platform::Audio>());
  scenes::RegisterAll(engine);
  scenes::RegisterRenderShowcase(engine);
  if (!engine.LoadScene(opt.scene)) {
    std::fprintf(stderr, "unknown scene: %s\n", opt.scene.c_str());
    return 2;
  }
  // Start-up overrides for slow machines and measurements; the game may change them again.
  auto& settings = engine.Service<platform::RenderSettings>();
  if (opt.quality >= 0) settings.SetQualityLevel(opt.quality);
  if (opt.renderScale > 0.0f) settings.renderScale = opt.renderScale;
  if (opt.effectsGiven) EffectsOn(engine, opt.effects);

  int drawW = opt.width, drawH = opt.height;
  using Clock = std::chrono::steady_clock;
  double drawSeconds = 0.0;
  auto& uiSystem = engine.Service<platform::UISystem>();
  engine.draw = [&] {
    auto t0 = Clock::now();
    renderer.Render(engine, drawW, drawH);
    auto t1 = Clock::now();
    std::vector<platform::UIDrawItem> items = uiSystem.DrawList();
    double uiPrepare = Seconds(Clock::now() - t1) * 1000.0;
    long tris = ui.Draw(items, drawW, drawH);
    if (tris > 0) renderer.CountDraw(tris);
    drawSeconds += Seconds(Clock::now() - t0) - uiPrepare / 1000.0;
  };

  auto& scene = engine.Service<platform::RenderScene>();
  auto last = Clock::now();
  auto statsStart = last;
  int statsFrames = 0;
  double statsCpu = 0.0;
  int frame = 0;
  bool running = true;
  while (running && !engine.QuitRequested()) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_QUIT) running = false;
      if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
        bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
      // Screenshots take only their scripted input, so that they come out the same every time.
      if (!capture) sdlInput.Handle(ev, drawW, drawH);
    }
    // Menus (the main menu, a pause) want the pointer: a captured mouse is let go.
    if (application.wantsCursor && sdlInput.Captured()) sdlInput.Release();
    // The mouse looks only while captured; a scripted screenshot plays as if it were.
    engine.Service<platform::Input>().cursorLocked = (capture && !application.wantsCursor) || sdlInput.Captured();
    SDL_GL_GetDrawableSize(window, &drawW, &drawH);
    if (capture) {
      // Screenshots draw at the asked size whatever the window manager did to the window.
      drawW = opt.width;
      drawH = opt.height;
    }
    application.screen.width = drawW;
    application.screen.height = drawH;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
      application.screen.dpi = ddpi;

    auto now = Clock::now();
    double wall = capture ? 1.0 / 60.0 : Seconds(now - last);
    // A recording replays with the wall times it was played at, so it plays out the same way.
    if (replay)
      if (auto recorded = replay->DeltaOf(engine.time.frameCount + 1)) wall = *recorded;
    last = now;
    drawSeconds = 0.0;
    auto t0 = Clock::now();
    engine.Service<platform::Input>().NoteWallDelta(wall);
    engine.Frame(wall);
    // A map's pause menu sets the normal quality when it starts; the start-up choice wins over that.
    if (frame == 0 && opt.quality >= 0) settings.SetQualityLevel(opt.quality);
    double frameSeconds = Seconds(Clock::now() - t0);
    // Our own CPU time: the simulation plus draw-list building, without time spent in the GL driver.
    double cpuMs = (frameSeconds - drawSeconds) * 1000.0 + renderer.Counters().prepareMs;
    ++frame;

    int winW = 0, winH = 0;
    SDL_GL_GetDrawableSize(window, &winW, &winH);
    renderer.Present(winW, winH);
    if (!capture && opt.frames > 0 && frame >= opt.frames) running = false;
    if (capture && frame >= opt.frames) {
      int w = 0, h = 0;
      std::vector<unsigned char> pixels = renderer.ReadOutput(w, h);
      if (!stbi_write_png(opt.screenshot.c_str(), w, h, 4, pixels.data(), w * 4)) {
        std::fprintf(stderr, "could not write %s\n", opt.screenshot.c_str());
        return 1;
      }
      running = false;
    }
    SDL_GL_SwapWindow(window);

    const app::RenderCounters& c = renderer.Counters();
    ++statsFrames;
    statsCpu += cpuMs;
    double span = Seconds(Clock::now() - statsStart);
    if (span >= 0.5 || !running) {
      scene.stats.fps = static_cast<float>(statsFrames / span);
      scene.stats.cpuMs = static_cast<float>(statsCpu / statsFrames);
      if (opt.stats)
        std::printf("fps %.1f  cpu %.2f ms  draw calls %d  triangles %ld  instances %d\n", scene.stats.fps,
                    scene.stats.cpuMs, c.drawCalls, c.triangles, c.instances);
      statsStart = Clock::now();
      statsFrames = 0;
      statsCpu = 0.0;
    }
    scene.stats.drawCalls = c.drawCalls;
    scene.stats.triangles = c.triangles;
    scene.stats.instances = c.instances;

    // The game's frame-rate target (the pause menu lowers it); vsync already paces normal play.
    if (!capture && application.targetFrameRate > 0) {
      double budget = 1.0 / application.targetFrameRate;
      double spent = Seconds(Clock::now() - now);
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }

  if (!opt.record.empty()) {
    std::ofstream out(opt.record);
    out << engine.Service<platform::Input>().Recording().ToText();
    if (!out) std::fprintf(stderr, "could not write %s\n", opt.record.c_str());
  }
  sound.Close();
  ui.Shutdown();
  renderer.Shutdown();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
