#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/desktop/WebPage.h"
#endif

#include "app/desktop/Desktop.h"
#include "app/desktop/DesktopOptions.h"

int main(int argc, char** argv) {
  // In a browser main does not return from its loop: what the passes use must outlive its frame.
  static app::DesktopOptions opt;
  switch (app::ParseDesktopOptions(argc, argv, opt)) {
    case app::ParseResult::Help: std::printf("%s", app::kDesktopUsage); return 0;
    case app::ParseResult::Error: return 2;
    case app::ParseResult::Run: break;
  }
#ifdef __EMSCRIPTEN__
  static app::Desktop& desktop = *new app::Desktop(opt);
#else
  app::Desktop desktop(opt);
#endif
  if (const int status = desktop.Check(); status >= 0) return status;
  if (const int status = desktop.OpenWindow(); status >= 0) return status;
  if (const int status = desktop.StartGame(); status >= 0) return status;
#ifdef __EMSCRIPTEN__
  // The browser runs one pass per display frame.
  app::web.engine = &desktop.engine();
  emscripten_set_main_loop(
      [] {
        if (desktop.Step() || desktop.Done()) emscripten_cancel_main_loop();
      },
      0, 1);
#else
  while (!desktop.Done())
    if (int status = desktop.Step()) return status;
#endif
  return desktop.Finish();
}
