#pragma once
#include <string>

namespace app {

/// While alive, catches the X server's errors instead of Xlib's default handler, which prints a
/// request dump and exits the process (a missing or broken GL driver fails that way while the GL
/// context is made). Does nothing where the X library is not loaded (Wayland, the browser). Install
/// it after SDL_Init, which loads the X library.
class XErrorGuard {
 public:
  XErrorGuard();
  ~XErrorGuard();
  XErrorGuard(const XErrorGuard&) = delete;
  XErrorGuard& operator=(const XErrorGuard&) = delete;

  /// Waits for the server to answer what was sent so far, so its errors have arrived.
  void Sync();
  /// The first error caught, as text ("BadValue (...) from GLX request 3"); empty when none.
  std::string FirstError() const;

 private:
  void* previous_ = nullptr;
};

}  // namespace app
