#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/input/KeyCode.h"

namespace platform {

class Engine;

/// What the player's settings file keeps between runs: the volumes, the rebound keys and the
/// places of the touch controls.
struct StoredSettings {
  float masterVolume = 1.0f;
  float musicVolume = 1.0f;
  float effectsVolume = 1.0f;
  /// Action name and its key, for every action not on its default.
  struct Binding {
    std::string action;
    KeyCode key = KeyCode::None;
    bool operator==(const Binding&) const = default;
  };
  std::vector<Binding> bindings;
  /// A touch control moved, resized or faded by the player: its position (canvas units from its
  /// anchor, as its rectangle keeps it), its size factor and its opacity.
  struct Place {
    std::string control;
    float x = 0.0f, y = 0.0f;
    float scale = 1.0f;
    float opacity = 1.0f;
    bool operator==(const Place&) const = default;
  };
  std::vector<Place> layout;

  bool operator==(const StoredSettings&) const = default;

  static constexpr int kVersion = 1;
  static constexpr float kMinScale = 0.5f, kMaxScale = 2.0f;
  static constexpr float kMinOpacity = 0.2f, kMaxOpacity = 1.0f;
  /// Largest position a control may be kept at, canvas units either way.
  static constexpr float kMaxOffset = 10000.0f;
  /// Largest file read, bytes; longest name of an action or a control.
  static constexpr std::size_t kMaxBytes = 64 * 1024, kMaxName = 64;

  /// The file's text: a version line, then one line per value.
  std::string ToText() const;
  /// Reads the file's text; anything out of place makes the whole file unusable.
  static struct ParsedSettings Parse(std::string_view text);
};

/// How a settings text read: its values, or why it cannot be used.
struct ParsedSettings {
  enum class Verdict { Ok, Corrupt, Newer };
  Verdict verdict = Verdict::Ok;
  StoredSettings values;
  /// For Corrupt and Newer: what was wrong, naming the line.
  std::string why;
};

/// The settings file: read once at start, written only when the player changes a setting, as a
/// temporary file renamed over the old one so a crash never leaves half a file. A missing,
/// unreadable, corrupt or newer-version file gives the defaults with one warning on the log, and is
/// left as it is until the player changes a setting. Without a path nothing is read or written (the
/// headless runner, tests).
class PlayerSettings : public Subsystem {
 public:
  explicit PlayerSettings(Engine& engine);

  /// The file; empty for none.
  std::string path;
  /// Run after each write (the browser flushes its persistent storage).
  std::function<void()> afterWrite;
  /// The values in use (the defaults until Load finds a good file).
  StoredSettings values;

  /// Reads the file at path into values (defaults and a warning when it cannot be used).
  void Load();
  /// Writes values to the file; false (and an error on the log) when it cannot be written.
  bool Save();
  /// How the last Load went: "loaded", "missing", "unreadable", "corrupt", "newer" or "none".
  const std::string& LoadResult() const { return loadResult_; }
  /// Files written since start.
  int Writes() const { return writes_; }
  /// Counts the loads, so users of the values can tell a fresh load from one they applied.
  std::uint32_t Generation() const { return generation_; }

  /// The settings file's place on this computer: $XDG_CONFIG_HOME/zombies/settings.txt when that is
  /// an absolute path, else $HOME/.config/zombies/settings.txt; empty when neither is known.
  static std::string DesktopPath(const char* xdgConfigHome, const char* home);

 private:
  Engine& engine_;
  std::string loadResult_ = "none";
  int writes_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace platform
