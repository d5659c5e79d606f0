/*
 * Swaps Xlib's process-wide error handler for one that records an error and returns, and puts the
 * old one back on destruction. The Xlib functions are looked up by name at each use, and a step
 * whose function is not found is skipped. Xlib hands its handler no pointer of ours, so the record
 * is one file-level variable, shared by guards and cleared by each new one. The browser build has
 * empty bodies.
 */
#include "app/desktop/XErrorGuard.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <string>

namespace app {
namespace {

using SetHandler = XErrorHandler (*)(XErrorHandler);
using ErrorText = int (*)(Display*, int, char*, int);
using SyncFn = int (*)(Display*, Bool);

// The X library as SDL loaded it (never loaded here: without it there is nothing to guard).
void* XLibrary() { return dlopen("libX11.so.6", RTLD_NOLOAD | RTLD_LAZY); }

template <class F>
F Symbol(const char* name) {
  void* lib = XLibrary();
  return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
}

struct Caught {
  bool any = false;
  std::string text;
} caught;

int OnError(Display* display, XErrorEvent* e) {
  if (caught.any) return 0;
  caught.any = true;
  char what[256] = "";
  if (auto text = Symbol<ErrorText>("XGetErrorText")) text(display, e->error_code, what, sizeof what);
  caught.text = std::string(what[0] ? what : "an X error") + " from request " + std::to_string(e->request_code) + "." +
                std::to_string(e->minor_code);
  return 0;
}

}  // namespace

XErrorGuard::XErrorGuard() {
  caught = Caught{};
  if (auto set = Symbol<SetHandler>("XSetErrorHandler")) previous_ = reinterpret_cast<void*>(set(OnError));
}

XErrorGuard::~XErrorGuard() {
  if (auto set = Symbol<SetHandler>("XSetErrorHandler")) set(reinterpret_cast<XErrorHandler>(previous_));
}

// X errors arrive some time after the request that caused them, so FirstError can still be empty
// until this has run. The display is that of the current GL window.
void XErrorGuard::Sync() {
  auto sync = Symbol<SyncFn>("XSync");
  if (!sync) return;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_SysWMinfo info;
  // SDL reads this version before it fills the struct, so it is set first.
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    sync(info.info.x11.display, False);
}

std::string XErrorGuard::FirstError() const { return caught.any ? caught.text : std::string(); }

}  // namespace app

#else

namespace app {
XErrorGuard::XErrorGuard() = default;
XErrorGuard::~XErrorGuard() = default;
void XErrorGuard::Sync() {}
std::string XErrorGuard::FirstError() const { return {}; }
}  // namespace app

#endif
