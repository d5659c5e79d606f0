/*
 * Checks the engine's facilities, which are made on first request, once per type and engine, and
 * taken down in reverse order of making. Small local subsystems observe this: one asks for another
 * in its constructor, and one notes from its destructor what it still finds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {
namespace {

// A destructor takes no arguments, so Watcher reaches the list through this global; it is null
// outside the test that owns the list.
std::vector<std::string>* gNotes = nullptr;

struct Plain : Subsystem {
  explicit Plain(Engine&) {}
  int value = 0;
};
// Asks for another facility while it is being made.
struct Needy : Subsystem {
  explicit Needy(Engine& e) : plain(e.Service<Plain>()) {}
  Plain& plain;
};
// Looks for the others while the engine takes it down.
struct Watcher : Subsystem {
  explicit Watcher(Engine& e) : engine(e) {}
  ~Watcher() override {
    if (gNotes) gNotes->push_back(std::string("plain ") + (engine.FindService<Plain>() ? "there" : "gone"));
  }
  Engine& engine;
};

TEST(Service, OnePerTypeAndEngineMadeOnFirstUse) {
  Engine a, b;
  EXPECT_EQ(a.FindService<Plain>(), nullptr);
  Needy& needy = a.Service<Needy>();
  EXPECT_EQ(a.FindService<Plain>(), &needy.plain) << "made by another facility's constructor";
  EXPECT_EQ(&a.Service<Plain>(), &needy.plain);
  EXPECT_EQ(b.FindService<Plain>(), nullptr) << "each engine has its own";
  EXPECT_EQ(b.FindService<Needy>(), nullptr);
  b.Service<Plain>().value = 2;
  EXPECT_EQ(a.Service<Plain>().value, 0);
  EXPECT_NE(static_cast<void*>(a.FindService<Needy>()), static_cast<void*>(a.FindService<Plain>()));
}

TEST(Service, TakenDownLastMadeFirst) {
  std::vector<std::string> notes;
  gNotes = &notes;
  {
    Engine e;
    // Watcher is made before Plain here, so Plain goes first and is no longer found. The second
    // engine swaps the order and still finds it.
    e.Service<Watcher>();
    e.Service<Plain>();
  }
  {
    Engine e;
    e.Service<Plain>();
    e.Service<Watcher>();
  }
  gNotes = nullptr;
  EXPECT_EQ(notes, (std::vector<std::string>{"plain gone", "plain there"}));
}

}  // namespace
}  // namespace platform
