#pragma once

namespace platform {

/// The output surface: written by the front end when the window opens or resizes; UI layout and
/// rendering read it. Headless runs keep the default.
struct Screen {
  int width = 1280;
  int height = 720;
  /// Dots per inch of the display (touch-target sizing).
  float dpi = 96.0f;
};

}  // namespace platform
