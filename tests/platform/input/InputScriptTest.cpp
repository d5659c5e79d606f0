#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/input/InputScript.h"

namespace platform {
namespace {

// Numbers that would break the game (non-finite, overflowing, absurdly large) are bad lines,
// named with their line number; the largest sane values still read.
TEST(InputScriptNumbers, RefusesNonFiniteAndOutOfRange) {
  struct Bad {
    const char* text;
    const char* why;
  };
  const Bad cases[] = {
      {"frame 1 nan", "line 1: bad frame delta 'nan'"},
      {"frame 1 0.01\nframe 2 inf", "line 2: bad frame delta 'inf'"},
      {"frame 1 1e309", "bad frame delta '1e309'"},
      {"frame 1 -0.1", "bad frame delta"},
      {"frame 1 3601", "bad frame delta"},
      // Deltas a recorder cannot write: past the clock's longest frame, hex, signed zero, subnormal.
      {"frame 1 3600", "line 1: bad frame delta '3600' (seconds from 1e-06 to 0.25)"},
      {"frame 1 0.26", "bad frame delta '0.26'"},
      {"frame 1 0x1p3", "bad frame delta '0x1p3'"},
      {"frame 1 -0", "bad frame delta '-0'"},
      {"frame 1 0", "bad frame delta '0'"},
      {"frame 1 1e-320", "bad frame delta '1e-320'"},
      {"frame 1 +0.01", "bad frame delta '+0.01'"},
      {"mouse 1 0x10 2 3 4", "bad number '0x10'"},
      {"wheel 1 +1", "bad number '+1'"},
      {"frame 99999999999999999999 0.01", "line 1: bad frame '99999999999999999999'"},
      {"frame 1000000001 0.01", "bad frame '1000000001'"},
      {"\n# comment\nmouse 1 nan 2 3 4", "line 3: bad number 'nan'"},
      {"mouse 1 1 2 -inf 4", "bad number '-inf'"},
      {"mouse 1 1 2 3 1e39", "bad number '1e39'"},
      {"touch 1 down 0 1e7 10", "bad number '1e7'"},
      {"touch 1 down 0 10 NaN", "bad number 'NaN'"},
      {"touch 1 down 4294967297 10 10", "bad finger '4294967297'"},
      {"touch 1 down -1 10 10", "bad finger '-1'"},
      {"wheel 1 inf", "bad number 'inf'"},
      {"key @nan down W", "bad time '@nan'"},
      {"key @inf down W", "bad time '@inf'"},
      {"key @1e10 down W", "bad time '@1e10'"},
      {"view 1 0 720 96 free", "bad view size"},
      {"view 1 1280 720 nan free", "bad dpi 'nan'"},
      {"view 1 1280 720 96 maybe", "expected 'view"},
      {"view @1 1280 720 96 free", "bad frame '@1'"},
      {"axis 1 LeftX 1.5", "bad axis value '1.5'"},
      {"axis 1 LeftX nan", "bad axis value 'nan'"},
      {"axis 1 Throttle 0.5", "unknown axis 'Throttle'"},
      {"axis 1 LeftX", "expected 'axis"},
      {"device 1 joystick", "unknown device 'joystick'"},
      {"key 1 down PadZ", "unknown key 'PadZ'"},
  };
  for (const Bad& b : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(b.text, &error)) << b.text;
    EXPECT_NE(error.find(b.why), std::string::npos) << b.text << " -> " << error;
  }
  std::string error;
  EXPECT_TRUE(InputScript::Parse("frame 1000000000 0.25\nframe 2 1e-06\nmouse 1 -1000000 1000000 0 0\ntouch @1e9 up 1000000 0 0\n"
                                 "wheel 2 -1e6\nview 3 65536 1 10000 locked\naxis 4 RightY -1\ndevice 4 gamepad\n"
                                 "key 5 down PadRightTrigger",
                                 &error))
      << error;
}

// With the run's last frame given (a recording's end), an item or delta past it is an error
// naming its line, not a huge allocation or an endless replay.
TEST(InputScriptNumbers, FramesPastTheRunAreRefused) {
  const std::string text = "frame 1 0.01\nframe 2 0.01\nkey 2 down W\nkey 3 up W\n";
  std::string error;
  EXPECT_TRUE(InputScript::Parse(text, &error, 3)) << error;
  EXPECT_FALSE(InputScript::Parse(text, &error, 2));
  EXPECT_EQ(error, "line 4: frame 3 is beyond the run's last frame 2");
  // The largest signed 64-bit value is refused with the message for bad frame numbers, not the one
  // for frames past the run.
  EXPECT_FALSE(InputScript::Parse("frame 2 0.01\nframe 9223372036854775807 0.01", &error, 2));
  EXPECT_NE(error.find("line 2: bad frame"), std::string::npos) << error;
}

// Views and timed items come back exactly, in play order.
TEST(InputScriptViews, RoundTripInFrameOrder) {
  InputScript s;
  s.AddView({1, 640, 360, 96.0f, false});
  s.AddFrameDelta(1, 0.0166);
  s.AtTime(0.25, InputEvent::KeyEvent(KeyCode::W, true));
  s.AddFrameDelta(2, 0.017);
  s.AddView({3, 1280, 720, 120.5f, true});
  s.AddFrameDelta(3, 0.018);
  std::string error;
  auto back = InputScript::Parse(s.ToText(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->ToText(), s.ToText());
  ASSERT_EQ(back->Views().size(), 2u);
  EXPECT_EQ(back->Views()[1].width, 1280);
  EXPECT_EQ(back->Views()[1].dpi, 120.5f);
  EXPECT_TRUE(back->Views()[1].cursorLocked);
  EXPECT_EQ(back->Items()[0].time, 0.25);
  const std::string text = s.ToText();
  // A view line stands ahead of its own frame's delta and behind the previous frame's, so reading
  // from top to bottom gives play order.
  EXPECT_LT(text.find("view 3 1280"), text.find("frame 3 ")) << text;
  EXPECT_GT(text.find("view 3 1280"), text.find("frame 2 ")) << text;
}

// Only regular files of a bounded size are read: a device never ends, a pipe with no writer blocks.
TEST(InputScriptFiles, OnlyBoundedRegularFilesAreRead) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("input_files_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = dir / "huge.txt";
  { std::ofstream(huge) << "key 1 down W\n"; }
  fs::resize_file(huge, InputScript::kMaxFileBytes + 1);  // sparse: nothing is written
  const fs::path longLine = dir / "long.txt";
  { std::ofstream(longLine) << "key 1 down W" << std::string(InputScript::kMaxLineLength, ' ') << "\n"; }
  const std::pair<std::string, const char*> cases[] = {
      {dir.string(), "it is a directory"},
      {"/dev/zero", "it is not a regular file"},
      {fifo.string(), "it is not a regular file"},
      {(dir / "missing").string(), "no such file"},
      {huge.string(), "it is larger than 256 MB"},
      {longLine.string(), "line 1: line longer than 4096 characters"},
  };
  for (const auto& [path, why] : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Load(path, &error)) << path;
    EXPECT_NE(error.find(why), std::string::npos) << path << " -> " << error;
  }
  fs::remove_all(dir);
}

// A flood of fingers is no screen's; the version line is checked, and required where asked.
TEST(InputScriptLines, FingersAndVersion) {
  std::string flood;
  for (int f = 0; f <= InputScript::kMaxFingersDown; ++f) flood += "touch 1 down " + std::to_string(f) + " 5 5\n";
  std::string error;
  EXPECT_FALSE(InputScript::Parse(flood, &error));
  EXPECT_EQ(error, "line 11: more than 10 fingers down at once");
  // Ten down, one up, another down: never more than ten at once.
  std::string ten;
  for (int f = 0; f < InputScript::kMaxFingersDown; ++f) ten += "touch 1 down " + std::to_string(f) + " 5 5\n";
  EXPECT_TRUE(InputScript::Parse(ten + "touch 2 up 3 5 5\ntouch 2 down 42 5 5\n", &error)) << error;

  const std::pair<const char*, const char*> bad[] = {
      {"# zombies input, version 2\nkey 1 down W", "line 1: unknown version '2' (this game reads version 1)"},
      {"# zombies input, version 1x\n", "line 1: unknown version '1x'"},
      {"# zombies input, version 1\n# zombies input, version 1\n", "line 2: a second version line"},
  };
  for (const auto& [text, why] : bad) {
    EXPECT_FALSE(InputScript::Parse(text, &error)) << text;
    EXPECT_EQ(error.find(why), 0u) << text << " -> " << error;
  }
  EXPECT_TRUE(InputScript::Parse("key 1 down W\n", &error));
  EXPECT_FALSE(InputScript::Parse("key 1 down W\n", &error, 0, true));
  EXPECT_EQ(error, "line 1: no '# zombies input, version 1' line");
  EXPECT_TRUE(InputScript::Parse(InputScript().Press(1, KeyCode::W).ToText(), &error, 0, true)) << error;
}

// A script saved by an editor that adds a byte-order mark and CR LF line ends reads as the same
// script; a mark anywhere but at the start is still a bad line.
TEST(InputScriptLines, ByteOrderMarkAndCrLfReadAsPlainText) {
  const std::string plain = InputScript().Press(1, KeyCode::W).Tap(2, 0, {5, 6}).ToText();
  std::string crlf;
  for (char c : plain) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string error;
  const auto read = InputScript::Parse("\xEF\xBB\xBF" + crlf, &error, 0, true);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->ToText(), plain);
  EXPECT_FALSE(InputScript::Parse("key 1 down W\n\xEF\xBB\xBFkey 2 up W\n", &error));
  EXPECT_EQ(error, "line 2: unknown item '\xEF\xBB\xBFkey'");
}

}  // namespace
}  // namespace platform
