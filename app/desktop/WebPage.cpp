#ifdef __EMSCRIPTEN__

#include "app/desktop/WebPage.h"

#include <emscripten.h>

namespace app {

WebHook web;
WebDisplay webDisplay;

EM_BOOL OnContextLost(int, const void*, void*) {
  webDisplay.lost = true;
  return EM_TRUE;  // the default would keep the context from ever coming back
}

EM_BOOL OnContextRestored(int, const void*, void*) {
  webDisplay.restored = true;
  return EM_TRUE;
}

}  // namespace app

extern "C" {
/// The game's state as JSON (see app::WebState); the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* zombies_state() {
  app::web.json = app::web.engine ? app::web.state.Json(*app::web.engine, app::web.width, app::web.height) : std::string("null");
  return app::web.json.c_str();
}
/// Starts the frame figures afresh.
EMSCRIPTEN_KEEPALIVE void zombies_reset_figures() { app::web.state.ResetFigures(); }
}

#endif
