#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/Screen.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"

namespace platform {

class Engine;

/// The running application: screen, quitting, external links and the frame-rate target.
class Application : public Subsystem {
 public:
  explicit Application(Engine& engine) : engine_(engine) {}

  /// Screen size and density (the front end writes it).
  Screen screen;
  /// Frames per second the front end should aim for; -1 for the platform default (no cap).
  int targetFrameRate = -1;
  /// Set by the desktop front end to open a link in the system browser; headless leaves it empty
  /// and requests are only logged.
  std::function<void(const std::string&)> openUrlHandler;

  /// Asks the front end to stop after this frame.
  void Quit();
  /// Whether the game wants the pointer free for its menus (paused): the front end then lets go of
  /// a captured mouse.
  bool wantsCursor = false;
  /// Whether the pointer should be free: wantsCursor, or a CursorWanted panel is up.
  bool WantsCursor() const;
  /// Called by a CursorWanted panel as it comes up; it counts while it stays active and enabled.
  void NoteCursorWanted(const Component* panel);
  /// The window or page went out of sight (a hidden tab, a locked phone, a minimised window); the
  /// front end calls it once each time. The game pauses as its pause menu does.
  void WentToBackground() { ++timesHidden_; }
  /// How often it has gone out of sight; a game that sees the count rise pauses.
  long TimesHidden() const { return timesHidden_; }
  /// Whether the application can close itself (a browser page cannot): quitting is offered only then.
  bool canQuit = true;

  /// Adds a link from the game's settings to the links that may be opened (http and https only;
  /// anything else is refused with an error line).
  void AllowLink(std::string url);
  /// Opens a configured link (hands it to openUrlHandler, or logs it headless). A link that is not
  /// configured is refused with an error line. Returns whether it was opened.
  bool OpenURL(std::string_view url);
  /// Links opened so far, in order.
  const std::vector<std::string>& OpenedLinks() const { return opened_; }

 private:
  Engine& engine_;
  mutable std::vector<Ref<Component>> cursorWanted_;
  long timesHidden_ = 0;
  std::vector<std::string> allowed_;
  std::vector<std::string> opened_;
};

}  // namespace platform
