#include "platform/app/PlayerSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/core/Engine.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

StoredSettings Sample() {
  StoredSettings s;
  s.masterVolume = 0.35f;
  s.musicVolume = 0.0f;
  s.effectsVolume = 0.8125f;
  s.bindings = {{"Reload", KeyCode::K}, {"Knife", KeyCode::R}};
  s.layout = {{"FireButton", -60.5f, 140.0f, 1.75f, 0.4f}, {"MoveJoystick", 170.0f, 260.25f, 0.5f, 1.0f}};
  return s;
}

struct SettingsFixture : ::testing::Test {
  // The process id too: suites of other build trees may run beside this one.
  fs::path dir = fs::temp_directory_path() / ("zombies-settings-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path file = dir / "zombies" / "settings.txt";
  Engine engine;
  PlayerSettings& settings = engine.Service<PlayerSettings>();
  SettingsFixture() {
    fs::remove_all(dir);
    fs::create_directories(file.parent_path());
    settings.path = file.string();
    engine.log.echoLevel = LogLevel::Error;
    engine.log.StartCapture();
  }
  ~SettingsFixture() override { fs::remove_all(dir); }
  std::size_t Warnings() const { return engine.log.Count(LogLevel::Warning, "settings file"); }
};

TEST_F(SettingsFixture, WhatIsSavedLoadsBackAndNoHalfFileIsLeft) {
  settings.values = Sample();
  ASSERT_TRUE(settings.Save());
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  Engine other;
  PlayerSettings& next = other.Service<PlayerSettings>();
  next.path = file.string();
  next.Load();
  EXPECT_EQ(next.LoadResult(), "loaded");
  EXPECT_EQ(next.values, Sample());
  // A crash between writing the temporary file and the rename leaves the old file whole.
  Write(file.string() + ".tmp", "version 1\nvolume mas");
  next.Load();
  EXPECT_EQ(next.values, Sample());
  // The same file from an editor that adds a byte-order mark and CR LF line ends.
  std::string edited = "\xEF\xBB\xBF";
  for (char c : Sample().ToText()) edited += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Write(file, edited);
  next.values = StoredSettings();
  next.Load();
  EXPECT_EQ(next.LoadResult(), "loaded");
  EXPECT_EQ(next.values, Sample());
}

// Missing, unreadable, corrupt or from a newer game: the defaults, one warning, and the file left
// exactly as it was (nothing is written until the player changes a setting).
TEST_F(SettingsFixture, AFileThatCannotBeUsedGivesTheDefaultsWithOneWarningAndIsKept) {
  struct Case {
    const char* what;
    std::string text;  // "NONE": no file; "DIR": a directory in its place
    const char* result;
  };
  const Case cases[] = {
      {"missing", "NONE", "missing"},
      {"a directory", "DIR", "unreadable"},
      {"newer version", "version 2\nvolume master 0.5\nwhatever a later game keeps\n", "newer"},
      {"no version", "volume master 0.5\n", "corrupt"},
      {"garbage", "\x7f" "ELF\x01\x02 garbage", "corrupt"},
      {"huge volume", "version 1\nvolume master 1e30\n", "corrupt"},
      {"nan", "version 1\nvolume music nan\n", "corrupt"},
      {"hex", "version 1\nvolume music 0x1p-1\n", "corrupt"},
      {"plus sign", "version 1\nvolume music +0.5\n", "corrupt"},
      {"no digits", "version 1\nvolume effects .e1\n", "corrupt"},
      {"huge offset", "version 1\ncontrol FireButton 1e9 0 1 1\n", "corrupt"},
      {"scale too big", "version 1\ncontrol FireButton 0 0 2.5 1\n", "corrupt"},
      {"invisible", "version 1\ncontrol FireButton 0 0 1 0\n", "corrupt"},
      {"pad key bound", "version 1\nbind Reload PadX\n", "corrupt"},
      {"bound twice", "version 1\nbind Reload K\nbind Reload J\n", "corrupt"},
      {"truncated line", "version 1\ncontrol FireButton 0 0\n", "corrupt"},
      {"long name", "version 1\nbind " + std::string(200, 'a') + " K\n", "corrupt"},
      {"too large", "version 1\n" + std::string(70000, '#') + "\n", "corrupt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file);
    const bool none = c.text == "NONE", dir = c.text == "DIR";
    if (dir) fs::create_directories(file);
    if (!none && !dir) Write(file, c.text);
    engine.log.ClearCaptured();
    settings.values = Sample();
    settings.Load();
    EXPECT_EQ(settings.LoadResult(), c.result);
    EXPECT_EQ(settings.values, StoredSettings());
    EXPECT_EQ(Warnings(), 1u);
    if (!none && !dir) {
      EXPECT_EQ(Read(file), c.text);
    }
    if (none) {
      EXPECT_FALSE(fs::exists(file));
    }
  }
}

// Every cut of a good file, bytes flipped and garbage spliced in: a read either gives values within
// their ranges or the defaults with one warning; the file is never changed by reading it.
TEST_F(SettingsFixture, FuzzedFilesNeverGiveValuesOutOfRange) {
  const std::string good = Sample().ToText();
  std::mt19937 rng(7);
  std::vector<std::string> texts;
  for (std::size_t n = 0; n <= good.size(); ++n) texts.push_back(good.substr(0, n));
  for (int i = 0; i < 300; ++i) {
    std::string t = good;
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int f = 0; f < flips; ++f) t[rng() % t.size()] = static_cast<char>(rng() % 256);
    texts.push_back(t);
  }
  const char* huge[] = {"1e38", "-1e38", "3.4e39", "99999999999999999999", "1e-45", "-0", "inf", "-nan"};
  for (const char* h : huge) {
    texts.push_back("version 1\nvolume effects " + std::string(h) + "\n");
    texts.push_back("version 1\ncontrol FireButton " + std::string(h) + " 0 1 1\n");
    texts.push_back("version " + std::string(h) + "\n");
  }
  for (const std::string& t : texts) {
    Write(file, t);
    engine.log.ClearCaptured();
    settings.Load();
    ASSERT_EQ(Read(file), t);
    const StoredSettings& v = settings.values;
    if (settings.LoadResult() == "loaded") {
      EXPECT_EQ(Warnings(), 0u) << t;
      for (float vol : {v.masterVolume, v.musicVolume, v.effectsVolume}) EXPECT_TRUE(vol >= 0 && vol <= 1) << t;
      for (const auto& b : v.bindings) EXPECT_TRUE(b.key != KeyCode::None && !IsPadKey(b.key)) << t;
      for (const auto& p : v.layout) {
        EXPECT_TRUE(p.scale >= StoredSettings::kMinScale && p.scale <= StoredSettings::kMaxScale) << t;
        EXPECT_TRUE(p.opacity >= StoredSettings::kMinOpacity && p.opacity <= StoredSettings::kMaxOpacity) << t;
        EXPECT_TRUE(std::abs(p.x) <= StoredSettings::kMaxOffset && std::abs(p.y) <= StoredSettings::kMaxOffset) << t;
      }
    } else {
      EXPECT_EQ(Warnings(), 1u) << t;
      EXPECT_EQ(v, StoredSettings()) << t;
    }
  }
  // A whole good file still reads back after all that.
  Write(file, good);
  settings.Load();
  EXPECT_EQ(settings.values, Sample());
}

TEST_F(SettingsFixture, AFileThatCannotBeWrittenIsAnErrorAndTheOldOneStays) {
  settings.values = Sample();
  ASSERT_TRUE(settings.Save());
  const std::string before = Read(file);
  // The temporary file's place is taken by a directory: the write fails cleanly.
  fs::create_directories(file.string() + ".tmp");
  settings.values.masterVolume = 0.1f;
  EXPECT_FALSE(settings.Save());
  EXPECT_TRUE(engine.log.Contains(LogLevel::Error, "not written"));
  EXPECT_EQ(Read(file), before);
}

TEST(PlayerSettingsPath, FollowsTheConfigurationFolderRules) {
  EXPECT_EQ(PlayerSettings::DesktopPath("/x/cfg", "/home/a"), "/x/cfg/zombies/settings.txt");
  EXPECT_EQ(PlayerSettings::DesktopPath("relative", "/home/a"), "/home/a/.config/zombies/settings.txt");
  EXPECT_EQ(PlayerSettings::DesktopPath(nullptr, "/home/a"), "/home/a/.config/zombies/settings.txt");
  EXPECT_EQ(PlayerSettings::DesktopPath("", nullptr), "");
}

}  // namespace
}  // namespace platform
