#pragma once

// The page's side of the web game: what its script reads and the browser's context events.
#ifdef __EMSCRIPTEN__

#include <string>

#include "app/desktop/WebState.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderScaleGovernor.h"

#include <emscripten/html5.h>

namespace app {

// What the page's hook reads, kept up by the main loop.
struct WebHook {
  WebState state;
  platform::Engine* engine = nullptr;
  int width = 0, height = 0;
  std::string json;
  // The page's own render scale from the pixel ratio and the frame time.
  platform::RenderScaleGovernor governor;
  double lastMs = -1.0;
};
extern WebHook web;

// What the page's WebGL context went through since the last pass (the browser's events).
struct WebDisplay {
  bool lost = false;
  bool restored = false;
};
extern WebDisplay webDisplay;

/// The browser's WebGL context events, noted for the next pass.
EM_BOOL OnContextLost(int, const void*, void*);
EM_BOOL OnContextRestored(int, const void*, void*);

}  // namespace app

#endif
