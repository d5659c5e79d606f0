#include "app/desktop/Desktop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/desktop/WebPage.h"
#endif

#include "app/common/LogFlag.h"
#include "app/common/OutputFile.h"
#include "app/desktop/Gl.h"
#include "app/desktop/PngFile.h"
#include "app/desktop/XErrorGuard.h"
#include "app/runner/GameState.h"
#include "app/runner/Options.h"
#include "flow/ReflectionProbeController.h"
#include "platform/ads/Adverts.h"
#include "platform/ads/OfflineAdService.h"
#include "platform/app/Application.h"
#include "platform/app/PlayerSettings.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderScaleGovernor.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/UISystem.h"
#include "scenes/SceneList.h"
#include "scenes/render_showcase/RenderShowcase.h"
#include "scenes/runner_arena/RunnerArena.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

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
    if (c->gameObject->Tag() != "MainCamera") continue;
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

int Desktop::Check() {
  ApplyLogLevel(engine_.log, opt_.log);
  scenes::RegisterAll(engine_);
  scenes::RegisterRenderShowcase(engine_);
  scenes::RegisterRunnerArena(engine_);
  if (!engine_.scenes.Find(opt_.scene)) {
    std::string known;
    for (const std::string& n : engine_.scenes.Names()) known += " " + n;
    std::fprintf(stderr, "error: unknown scene '%s' (known:%s)\n", opt_.scene.c_str(), known.c_str());
    return 2;
  }
  auto& settings = engine_.Service<platform::RenderSettings>();
  if (opt_.quality >= static_cast<int>(settings.qualityLevels.size())) {
    std::string names;
    for (std::size_t i = 0; i < settings.qualityLevels.size(); ++i)
      names += " " + std::to_string(i) + " " + settings.qualityLevels[i].name;
    std::fprintf(stderr, "error: --quality %d is not a level (levels:%s)\n", opt_.quality, names.c_str());
    return 2;
  }
  if (!opt_.input.empty()) {
    std::string why;
    replay_ = platform::InputScript::Load(opt_.input, &why);
    if (!replay_) {
      std::fprintf(stderr, "error: input script %s: %s\n", opt_.input.c_str(), why.c_str());
      return 2;
    }
  }
  if (!opt_.screenshot.empty()) {
    if (const std::string why = OutputFileProblem(opt_.screenshot); !why.empty()) {
      std::fprintf(stderr, "error: cannot write screenshot '%s': %s\n", opt_.screenshot.c_str(), why.c_str());
      return 2;
    }
    for (long at : opt_.screenshotAt) {
      const std::string file = PictureAt(opt_.screenshot, at);
      if (const std::string why = OutputFileProblem(file); !why.empty()) {
        std::fprintf(stderr, "error: cannot write screenshot '%s': %s\n", file.c_str(), why.c_str());
        return 2;
      }
    }
  }
  if (!opt_.record.empty()) {
    std::string why;
    if (!recording_.Open(opt_.record, why)) {
      std::fprintf(stderr, "error: %s\n", why.c_str());
      return 2;
    }
  }
  return -1;
}

int Desktop::OpenWindow() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  // Touches arrive as touches only; the mouse stays the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#ifdef __EMSCRIPTEN__
  // A page's canvas may never get SDL's keyboard focus (a phone page has no keyboard), which SDL
  // otherwise needs to pass on a gamepad's events.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
#endif
#ifdef __EMSCRIPTEN__
  // WebGL2 is OpenGL ES 3.0, which has every call the renderer makes.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // every pass draws into our own targets
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (opt_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The window and every render target stay within twice the screen (a screenshot draws at the
  // size asked for), so a huge or storming window size cannot take unbounded memory.
  SDL_DisplayMode screen;
  if (SDL_GetDesktopDisplayMode(0, &screen) == 0 && screen.w > 0 && screen.h > 0) {
    targetCapW_ = std::max(2 * screen.w, capture_ ? opt_.width : 0);
    targetCapH_ = std::max(2 * screen.h, capture_ ? opt_.height : 0);
  }
  const int windowW = std::min(opt_.width, targetCapW_), windowH = std::min(opt_.height, targetCapH_);
  {
    // A missing or broken GL driver shows as an X error while the window and its context are made;
    // Xlib's own handler would print a request dump and exit.
    XErrorGuard xErrors;
    window_ = SDL_CreateWindow("Zombies", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowW, windowH, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    xErrors.Sync();
    const std::string xError = xErrors.FirstError();
    if (!window_ || !context_ || !xError.empty()) {
      std::fprintf(stderr, "error: cannot open an OpenGL 3.3 window: %s\n",
                   !xError.empty() ? ("the X server refused it (" + xError + ")").c_str() : SDL_GetError());
      std::fprintf(stderr,
                   "The OpenGL driver is missing or not working: install Mesa's drivers (Debian: apt install\n"
                   "libgl1-mesa-dri), or run the game with software GL by setting LIBGL_ALWAYS_SOFTWARE=1 (and\n"
                   "not LIBGL_ALWAYS_INDIRECT) in its environment.\n");
      if (context_) SDL_GL_DeleteContext(context_);
      if (window_) SDL_DestroyWindow(window_);
      SDL_Quit();
      return 1;
    }
  }
  SDL_SetWindowMaximumSize(window_, targetCapW_, targetCapH_);
  if (const char* missing = zgl::Load(SDL_GL_GetProcAddress)) {
    std::fprintf(stderr, "OpenGL entry point missing: %s\n", missing);
    return 1;
  }
  // Screenshots run as fast as they can; play waits for the display (in a browser, always).
#ifndef __EMSCRIPTEN__
  SDL_GL_SetSwapInterval(capture_ ? 0 : 1);
#endif
  std::string error;
  if (!MakeRenderers(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
#ifdef __EMSCRIPTEN__
  emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_TRUE, OnContextLost);
  emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_TRUE, OnContextRestored);
#endif
  return -1;
}

bool Desktop::MakeRenderers(std::string& error) {
  renderer_ = std::make_unique<GlRenderer>();
  ui_ = std::make_unique<UiRenderer>();
  pictures_ = std::make_unique<ScenePictureMaker>([](platform::Engine& e) {
    scenes::RegisterAll(e);
    scenes::RegisterRenderShowcase(e);
  });
  std::string why;
  if (!renderer_->Init(why)) {
    error = "renderer: " + why;
    return false;
  }
  renderer_->LimitTargets(targetCapW_, targetCapH_);
  if (!ui_->Init(FindAsset("DejaVuSans.ttf"), why)) {
    error = "ui: " + why;
    return false;
  }
  return true;
}

int Desktop::FollowDisplay() {
#ifdef __EMSCRIPTEN__
  if (webDisplay.lost) {
    webDisplay.lost = false;
    displayLost_ = true;
    engine_.Suspend(platform::Suspension::LostDisplay, true);
  }
  if (webDisplay.restored) {
    webDisplay.restored = false;
    // The restored context has nothing of the old one: its extensions are asked for again and every
    // buffer, texture, shader, target and scene picture is made afresh.
    EM_ASM({
      if (GL.currentContext) {
        GL.currentContext.initExtensionsDone = false;
        GL.initExtensions(GL.currentContext);
      }
    });
    std::string error;
    if (!MakeRenderers(error)) {
      std::fprintf(stderr, "after the drawing context came back: %s\n", error.c_str());
      return 1;
    }
    displayLost_ = false;
    engine_.Suspend(platform::Suspension::LostDisplay, false);
    engine_.log.Info("drawing context restored; every GL resource made again");
  }
#endif
  return 0;
}

int Desktop::StartGame() {
  auto& application = engine_.Service<platform::Application>();
#ifdef __EMSCRIPTEN__
  // A page cannot close itself: the game offers no Exit there.
  application.canQuit = false;
#endif
  application.openUrlHandler = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
  if (replay_) {
    engine_.Service<platform::Input>().Play(*replay_);
    for (const platform::InputScript::FrameDelta& d : replay_->FrameDeltas()) recordedDeltas_.emplace(d.frame, d.delta);
  }
  // A recording keeps every input event with each frame's wall time, so a session replays exactly.
  if (recording_.IsOpen()) engine_.Service<platform::Input>().StartRecording();
#ifndef __EMSCRIPTEN__
  // A computer starts on its keyboard and mouse (the touch controls hidden until a finger comes);
  // a screenshot or a replay takes the device from its script, the browser from the first touch.
  if (!capture_ && !replay_)
    engine_.Service<platform::Input>().Feed(platform::InputEvent::DeviceEvent(platform::InputDevice::KeyboardMouse));
#endif
  // The player's settings file (volumes, keys, touch layout). Screenshots and replays play as
  // scripted, with the default settings and nothing written.
  auto& playerSettings = engine_.Service<platform::PlayerSettings>();
#ifdef __EMSCRIPTEN__
  playerSettings.path = "/settings/settings.txt";  // mounted by web/settings-pre.js
  playerSettings.afterWrite = [] {
    EM_ASM(FS.syncfs(false, function(err) { if (err) console.warn('settings not stored: ' + err); }););
  };
#else
  if (!capture_ && !replay_)
    playerSettings.path = platform::PlayerSettings::DesktopPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
#endif
  playerSettings.Load();
  auto& mixer = engine_.Service<platform::Audio>();
  mixer.masterVolume = playerSettings.values.masterVolume;
  mixer.musicVolume = playerSettings.values.musicVolume;
  mixer.effectsVolume = playerSettings.values.effectsVolume;
  sdlInput_ = std::make_unique<SdlInput>(window_, engine_);
  // Screenshots stay silent (and need no sound device); play sends the mixer to SDL.
  if (!capture_) sound_.Open(engine_.Service<platform::Audio>());
  // Our offline adverts: no network is ever contacted; --ads fail makes every load fail.
  if (opt_.adsFail) engine_.Service<platform::Adverts>().Use<platform::OfflineAdService>().failEveryLoad = true;
  engine_.LoadScene(opt_.scene);
  if (opt_.place) {
    platform::GameObject* body = engine_.FindWithTag("Player");
    if (!body) {
      std::fprintf(stderr, "error: --place: scene '%s' has no player to place\n", opt_.scene.c_str());
      recording_.Abandon();
      return 2;
    }
    const auto& at = *opt_.place;
    body->transform.SetPosition({static_cast<float>(at[0]), static_cast<float>(at[1]), static_cast<float>(at[2])});
    body->transform.SetRotation(platform::Quaternion::Euler(0.0f, static_cast<float>(at[3]), 0.0f));
  }
  // Start-up overrides for slow machines and measurements; the game may change them again.
  auto& settings = engine_.Service<platform::RenderSettings>();
  if (opt_.quality >= 0) settings.SetQualityLevel(opt_.quality);
  if (opt_.renderScale > 0.0f) {
    settings.renderScale = opt_.renderScale;
    settings.renderScaleChosen = true;
  }
  if (opt_.effectsGiven) EffectsOn(engine_, opt_.effects);

  drawW_ = opt_.width;
  drawH_ = opt_.height;
  auto& uiSystem = engine_.Service<platform::UISystem>();
  engine_.draw = [this, &uiSystem] {
    if (displayLost_) return;  // nothing can be drawn until the context is restored
    pictures_->MakeNext(engine_, *ui_);
    auto t0 = Clock::now();
    renderer_->Render(engine_, drawW_, drawH_);
    auto t1 = Clock::now();
    const std::vector<platform::UIDrawItem>& items = uiSystem.DrawList();
    double uiPrepare = Seconds(Clock::now() - t1) * 1000.0;
    long tris = ui_->Draw(items, drawW_, drawH_);
    if (tris > 0) renderer_->CountDraw(tris);
    drawSeconds_ += Seconds(Clock::now() - t0) - uiPrepare / 1000.0;
  };
  last_ = Clock::now();
  statsStart_ = last_;
  sceneSeen_ = engine_.ActiveSceneName();
  return -1;
}

void Desktop::HandleEvents() {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT) running_ = false;
    if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
      bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
      SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    // Another program may size the window past the bound: it is sized back.
    if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        (ev.window.data1 > targetCapW_ || ev.window.data2 > targetCapH_))
      SDL_SetWindowSize(window_, std::min(ev.window.data1, targetCapW_), std::min(ev.window.data2, targetCapH_));
    // Screenshots take only their scripted input, so that they come out the same every time.
    if (capture_) continue;
    if (ev.type == SDL_WINDOWEVENT) Background(ev.window);
    sdlInput_->Handle(ev, drawW_, drawH_);
  }
}

void Desktop::Background(const SDL_WindowEvent& e) {
  // Out of sight the player cannot fight: the game is held, and its pause menu pauses it, so he
  // does not come back to a lost game.
  const bool held = engine_.SuspendedBy(platform::Suspension::Background);
  if (e.event == SDL_WINDOWEVENT_HIDDEN || e.event == SDL_WINDOWEVENT_MINIMIZED) {
    if (!held) engine_.Service<platform::Application>().WentToBackground();
    engine_.Suspend(platform::Suspension::Background, true);
    backInSight_ = false;
  } else if ((e.event == SDL_WINDOWEVENT_SHOWN || e.event == SDL_WINDOWEVENT_RESTORED) && held) {
    backInSight_ = true;
  }
}

void Desktop::TrackView() {
  auto& application = engine_.Service<platform::Application>();
  // Menus, a pause and the panels that take a click want the pointer: a captured mouse is let go,
  // and taken back when play resumes in the same scene.
  if (engine_.ActiveSceneName() != sceneSeen_) {
    sceneSeen_ = engine_.ActiveSceneName();
    sdlInput_->ForgetCapture();
  }
  const bool wantsCursor = application.WantsCursor();
  if (!capture_) sdlInput_->FollowGame(wantsCursor);
  // The mouse looks only while captured; a scripted screenshot plays as if it were.
  cursorLocked_ = (capture_ && !wantsCursor) || sdlInput_->Captured();
  engine_.Service<platform::Input>().cursorLocked = cursorLocked_;
  SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
  if (capture_) {
    // Screenshots draw at the asked size whatever the window manager did to the window.
    drawW_ = opt_.width;
    drawH_ = opt_.height;
  }
  // The game draws at most at the targets' bound; a larger window shows it stretched.
  drawW_ = std::clamp(drawW_, 1, renderer_->TargetLimitWidth());
  drawH_ = std::clamp(drawH_, 1, renderer_->TargetLimitHeight());
  application.screen.width = drawW_;
  application.screen.height = drawH_;
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    application.screen.dpi = ddpi;
  if (recording_.IsOpen()) {
    const platform::InputScript::View view{engine_.time.frameCount + 1, drawW_, drawH_, application.screen.dpi,
                                           cursorLocked_};
    if (!lastView_ || view.width != lastView_->width || view.height != lastView_->height ||
        view.dpi != lastView_->dpi || view.cursorLocked != lastView_->cursorLocked)
      views_.push_back(view);
    lastView_ = view;
  }
}

double Desktop::RunFrame() {
  frameStart_ = Clock::now();
  // A stall counts as the clock's longest frame, which is all the game runs of it anyway.
  double wall = capture_ ? 1.0 / 60.0 : platform::InputScript::RecordableDelta(Seconds(frameStart_ - last_));
  // A recording replays with the wall times it was played at, so it plays out the same way.
  if (auto recorded = recordedDeltas_.find(engine_.time.frameCount + 1); recorded != recordedDeltas_.end())
    wall = recorded->second;
  last_ = frameStart_;
  drawSeconds_ = 0.0;
  auto t0 = Clock::now();
  engine_.Service<platform::Input>().NoteWallDelta(wall);
  engine_.Frame(wall);
  sdlInput_->SettleEscape(engine_.Service<platform::Application>().WantsCursor());
  if (backInSight_) {
    backInSight_ = false;
    engine_.Suspend(platform::Suspension::Background, false);
  }
  // A map's pause menu sets the normal quality when it starts; the start-up choice wins over that.
  if (frame_ == 0 && opt_.quality >= 0) engine_.Service<platform::RenderSettings>().SetQualityLevel(opt_.quality);
  double frameSeconds = Seconds(Clock::now() - t0);
  ++frame_;
  // Our own CPU time: the simulation plus draw-list building, without time spent in the GL driver.
  return (frameSeconds - drawSeconds_) * 1000.0 + renderer_->Counters().prepareMs;
}

int Desktop::Present() {
  int winW = 0, winH = 0;
  SDL_GL_GetDrawableSize(window_, &winW, &winH);
  if (!displayLost_) renderer_->Present(winW, winH);
  if (!capture_ && opt_.frames > 0 && frame_ >= opt_.frames) running_ = false;
  const bool listed = nextShot_ < opt_.screenshotAt.size() && frame_ >= opt_.screenshotAt[nextShot_];
  if (capture_ && (listed || frame_ >= opt_.frames)) {
    int w = 0, h = 0;
    std::vector<unsigned char> pixels = renderer_->ReadOutput(w, h);
    std::string why;
    const std::string file = listed ? PictureAt(opt_.screenshot, opt_.screenshotAt[nextShot_++]) : opt_.screenshot;
    // As the runner's: a file named on the command line that cannot be written is status 2.
    if (!WritePng(file, w, h, pixels, why)) {
      std::fprintf(stderr, "error: %s\n", why.c_str());
      return 2;
    }
    if (frame_ >= opt_.frames) {
      if (listed && !WritePng(opt_.screenshot, w, h, pixels, why)) {
        std::fprintf(stderr, "error: %s\n", why.c_str());
        return 2;
      }
      running_ = false;
    }
  }
  if (!displayLost_) SDL_GL_SwapWindow(window_);
  return 0;
}

void Desktop::CountStats(double cpuMs) {
  auto& scene = engine_.Service<platform::RenderScene>();
  const RenderCounters& c = renderer_->Counters();
  ++statsFrames_;
  statsCpu_ += cpuMs;
  double span = Seconds(Clock::now() - statsStart_);
  if (span >= 0.5 || !running_) {
    scene.stats.fps = static_cast<float>(statsFrames_ / span);
    scene.stats.cpuMs = static_cast<float>(statsCpu_ / statsFrames_);
    if (opt_.stats)
      std::printf("fps %.1f  cpu %.2f ms  draw calls %d  triangles %ld  instances %d\n", scene.stats.fps,
                  scene.stats.cpuMs, c.drawCalls, c.triangles, c.instances);
    statsStart_ = Clock::now();
    statsFrames_ = 0;
    statsCpu_ = 0.0;
  }
  scene.stats.drawCalls = c.drawCalls;
  scene.stats.triangles = c.triangles;
  scene.stats.instances = c.instances;
}

void Desktop::Pace() {
#ifndef __EMSCRIPTEN__
  // The game's frame-rate target (the pause menu lowers it); vsync already paces normal play.
  const auto& application = engine_.Service<platform::Application>();
  if (!capture_ && application.targetFrameRate > 0) {
    double budget = 1.0 / application.targetFrameRate;
    double spent = Seconds(Clock::now() - frameStart_);
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
#endif
}

int Desktop::Step() {
  if (int status = FollowDisplay()) return status;
  HandleEvents();
  TrackView();
  const double cpuMs = RunFrame();
  if (int status = Present()) return status;
  CountStats(cpuMs);
  Pace();
#ifdef __EMSCRIPTEN__
  const double nowMs = emscripten_get_now();
  // The page draws the 3D view at no more than one pixel per CSS pixel, and less while frames are
  // slow, until the player (or --render-scale) chooses the scale.
  auto& settings = engine_.Service<platform::RenderSettings>();
  if (!settings.renderScaleChosen)
    settings.renderScale =
        web.governor.Observe(settings.renderScale, static_cast<float>(emscripten_get_device_pixel_ratio()),
                             web.lastMs < 0.0 ? 0.0 : (nowMs - web.lastMs) / 1000.0);
  web.lastMs = nowMs;
  web.state.Observe(engine_, cpuMs, nowMs);
  web.width = drawW_;
  web.height = drawH_;
#endif
  return 0;
}

int Desktop::Finish() {
  int status = 0;
  if (recording_.IsOpen()) {
    // The same file the headless runner writes: its settings, the input, the end state.
    platform::InputScript kept = engine_.Service<platform::Input>().Recording();
    for (const platform::InputScript::View& v : views_) kept.AddView(v);
    runner::Options runSettings;
    runSettings.scene = opt_.scene;
    runSettings.seed = engineConfig_.seed;
    std::string why;
    if (!recording_.Finish(runner::SettingsArguments(runSettings), kept, {frame_, runner::StateHash(engine_)}, why)) {
      std::fprintf(stderr, "error: %s\n", why.c_str());
      status = 2;  // as the runner's: the named file could not be written
    }
  }
  sound_.Close();
  sdlInput_.reset();  // closes the controllers while SDL is up
  ui_->Shutdown();
  renderer_->Shutdown();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
  return status;
}

}  // namespace app
