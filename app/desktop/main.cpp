#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <stb/stb_image_write.h>

#include "app/desktop/Gl.h"
#include "app/desktop/GlRenderer.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderScene.h"
#include "scenes/SceneList.h"
#include "scenes/render_showcase/RenderShowcase.h"

namespace {

struct Options {
  std::string scene = scenes::kFirstScene;
  int frames = 0;
  std::string screenshot;
  std::string input;
  int width = 1280;
  int height = 720;
  bool stats = false;
  bool fullscreen = false;
};

const char* kUsage =
    "usage: zombies [--scene NAME] [--width W] [--height H] [--fullscreen] [--stats]\n"
    "               [--frames N --screenshot FILE.png] [--input FILE]\n";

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
    } else if (a == "--width" && next(v)) {
      o.width = std::atoi(v.c_str());
    } else if (a == "--height" && next(v)) {
      o.height = std::atoi(v.c_str());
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

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!Parse(argc, argv, opt)) return 2;
  const bool capture = !opt.screenshot.empty();

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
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

  platform::Engine engine;
  scenes::RegisterAll(engine);
  scenes::RegisterRenderShowcase(engine);
  if (!engine.LoadScene(opt.scene)) {
    std::fprintf(stderr, "unknown scene: %s\n", opt.scene.c_str());
    return 2;
  }

  int drawW = opt.width, drawH = opt.height;
  using Clock = std::chrono::steady_clock;
  double drawSeconds = 0.0;
  engine.draw = [&] {
    auto t0 = Clock::now();
    renderer.Render(engine, drawW, drawH);
    drawSeconds += Seconds(Clock::now() - t0);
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
      if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_ESCAPE) SDL_SetRelativeMouseMode(SDL_FALSE);
    }
    SDL_GL_GetDrawableSize(window, &drawW, &drawH);
    if (capture) {
      // Screenshots draw at the asked size whatever the window manager did to the window.
      drawW = opt.width;
      drawH = opt.height;
    }

    auto now = Clock::now();
    double wall = capture ? 1.0 / 60.0 : Seconds(now - last);
    last = now;
    drawSeconds = 0.0;
    auto t0 = Clock::now();
    engine.Frame(wall);
    double frameSeconds = Seconds(Clock::now() - t0);
    // Our own CPU time: the simulation plus draw-list building, without time spent in the GL driver.
    double cpuMs = (frameSeconds - drawSeconds) * 1000.0 + renderer.Counters().prepareMs;
    ++frame;

    int winW = 0, winH = 0;
    SDL_GL_GetDrawableSize(window, &winW, &winH);
    renderer.Present(winW, winH);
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
  }

  renderer.Shutdown();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
