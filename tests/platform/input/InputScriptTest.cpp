#include <gtest/gtest.h>

#include <filesystem>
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
  EXPECT_TRUE(InputScript::Parse("frame 1000000000 3600\nmouse 1 -1000000 1000000 0 0\ntouch @1e9 up 1000000 0 0\n"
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
  EXPECT_LT(text.find("view 3 1280"), text.find("frame 3 ")) << text;
  EXPECT_GT(text.find("view 3 1280"), text.find("frame 2 ")) << text;
}

TEST(InputScriptFiles, DirectoryIsNoScript) {
  std::string error;
  const std::string dir = std::filesystem::temp_directory_path().string();
  EXPECT_FALSE(InputScript::Load(dir, &error));
  EXPECT_NE(error.find("is a directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
