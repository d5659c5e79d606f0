/*
 * Checks that links open by exact match with the configured ones, and that quitting ends a
 * headless run.
 */
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"

namespace platform {
namespace {

TEST(Application, OpensOnlyConfiguredLinks) {
  Engine e;
  e.log.StartCapture();
  Application& app = e.Service<Application>();
  app.AllowLink("https://example.org/donate");
  app.AllowLink("https://example.org/store");

  // Headless: logged, not opened anywhere.
  EXPECT_TRUE(app.OpenURL("https://example.org/donate"));
  EXPECT_TRUE(e.log.Contains(LogLevel::Info, "https://example.org/donate"));

  std::vector<std::string> browser;
  app.openUrlHandler = [&](const std::string& url) { browser.push_back(url); };
  EXPECT_TRUE(app.OpenURL("https://example.org/store"));
  // Matching is on the whole address: one that merely begins with an allowed link is refused, and
  // so is the beginning that both allowed links share.
  for (const char* refused : {"https://example.org/store/../admin", "https://evil.example", "", "https://example.org/"}) {
    EXPECT_FALSE(app.OpenURL(refused)) << refused;
  }
  // The first link was opened before the handler was set, so the handler saw one address while the
  // list of opened links holds two.
  EXPECT_EQ(browser, std::vector<std::string>{"https://example.org/store"});
  EXPECT_EQ(app.OpenedLinks().size(), 2u);
  EXPECT_EQ(e.log.Count(LogLevel::Error, "not in the game's settings"), 4u);
}

TEST(Application, QuitStopsTheHeadlessRun) {
  Engine e;
  Application& app = e.Service<Application>();
  int frames = 0;
  e.draw = [&] {
    // Quit comes from inside the third draw, and the run ends without a fourth.
    if (++frames == 3) app.Quit();
  };
  e.Run(10.0);
  EXPECT_EQ(frames, 3);
  EXPECT_TRUE(e.QuitRequested());
}

}  // namespace
}  // namespace platform
