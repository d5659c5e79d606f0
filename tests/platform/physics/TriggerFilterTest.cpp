#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace platform::testing {
namespace {

using Log = std::vector<std::string>;

// Probes whose handlers declare the tags they act on.
class PlayerProbe : public TriggerProbe {
 public:
  const TagFilter* TriggerTags() const override {
    static const TagFilter tags{"Player"};
    return &tags;
  }
};
class CatProbe : public TriggerProbe {
 public:
  const TagFilter* TriggerTags() const override {
    static const TagFilter tags{"Cat"};
    return &tags;
  }
};

// A trigger gate and a visitor already inside it; neither moves unless a case moves it, so every
// decision below comes from a tag, a handler or activity changing.
struct GateScene : PhysicsFixture {
  Log log;
  GameObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* visitor = Sphere("Visitor", {0.5f, 0, 0}, 0.5f);
  explicit GateScene(const char* tag) { visitor->SetTag(tag); }
  template <class P>
  void Listen(GameObject* go) {
    go->AddComponent<P>()->log = &log;
  }
  Log Step() {
    Steps(1);
    Log out;
    out.swap(log);
    return out;
  }
};

TEST(TriggerFilters, HandlersHearOnlyTheTagsTheyNameAndUnwantedPairsAreNotTracked) {
  {
    GateScene s("Dog");
    s.Listen<PlayerProbe>(s.gate);
    EXPECT_EQ(s.Step(), Log{});
    EXPECT_EQ(s.physics.TriggerPairCount(), 0u) << "nobody wants a dog";
  }
  {
    GateScene s("Player");
    s.Listen<PlayerProbe>(s.gate);
    EXPECT_EQ(s.Step(), Log{"Gate.Enter:Visitor"});
    EXPECT_EQ(s.Step(), Log{"Gate.Stay:Visitor"});
  }
  {
    // The visitor's own handler wants every tag: the pair is tracked, the gate's filter still holds.
    GateScene s("Dog");
    s.Listen<PlayerProbe>(s.gate);
    s.Listen<TriggerProbe>(s.visitor);
    EXPECT_EQ(s.Step(), Log{"Visitor.Enter:Gate"});
    EXPECT_EQ(s.physics.TriggerPairCount(), 1u);
  }
  {
    // Off, every pair is tracked and every handler called.
    GateScene s("Dog");
    s.physics.filterTriggers = false;
    s.Listen<PlayerProbe>(s.gate);
    EXPECT_EQ(s.Step(), Log{"Gate.Enter:Visitor"});
  }
}

// A pair nobody wanted is decided again when a tag, a handler or activity changes, though nothing
// moves; it then begins with enter, as if the shapes had just met.
TEST(TriggerFilters, PairsAreDecidedAgainWhenATagAHandlerOrActivityChanges) {
  {
    GateScene s("Dog");
    s.Listen<PlayerProbe>(s.gate);
    EXPECT_EQ(s.Step(), Log{});
    s.visitor->SetTag("Player");
    EXPECT_EQ(s.Step(), Log{"Gate.Enter:Visitor"});
    EXPECT_EQ(s.Step(), Log{"Gate.Stay:Visitor"});
    // Unwanted again: the pair goes, and the exit names a tag the gate does not listen to.
    s.visitor->SetTag("Dog");
    EXPECT_EQ(s.Step(), Log{});
    EXPECT_EQ(s.physics.TriggerPairCount(), 0u);
    s.visitor->SetTag("Player");
    EXPECT_EQ(s.Step(), Log{"Gate.Enter:Visitor"});
  }
  {
    // The gate's tag changes the visitor's side: its handler wants the gate only as a "Player".
    GateScene s("Dog");
    s.Listen<PlayerProbe>(s.visitor);
    EXPECT_EQ(s.Step(), Log{});
    s.gate->SetTag("Player");
    EXPECT_EQ(s.Step(), Log{"Visitor.Enter:Gate"});
  }
  {
    GateScene s("Player");
    EXPECT_EQ(s.Step(), Log{});
    s.Listen<PlayerProbe>(s.gate);
    EXPECT_EQ(s.Step(), Log{"Gate.Enter:Visitor"});
  }
  {
    // A handler that is disabled still counts, so enabling it is seen at once, with stay.
    GateScene s("Player");
    s.Listen<PlayerProbe>(s.gate);
    s.gate->GetComponent<PlayerProbe>()->SetEnabled(false);
    EXPECT_EQ(s.Step(), Log{});
    s.gate->GetComponent<PlayerProbe>()->SetEnabled(true);
    EXPECT_EQ(s.Step(), Log{"Gate.Stay:Visitor"});
  }
  {
    GateScene s("Dog");
    s.Listen<PlayerProbe>(s.gate);
    EXPECT_EQ(s.Step(), Log{});
    s.visitor->SetActive(false);
    s.visitor->SetTag("Player");
    EXPECT_EQ(s.Step(), Log{});
    s.visitor->SetActive(true);
    EXPECT_EQ(s.Step(), Log{"Gate.Enter:Visitor"});
  }
  {
    // The visitor's tag was nobody's when it arrived; a filter naming it first comes later.
    GateScene s("Cat");
    s.Listen<PlayerProbe>(s.gate);
    EXPECT_EQ(s.Step(), Log{});
    s.Listen<CatProbe>(s.gate);
    EXPECT_EQ(s.Step(), Log{"Gate.Enter:Visitor"});
    s.physics.filterTriggers = false;
    // Off, the player probe hears the cat too, in the middle of the contact.
    EXPECT_EQ(s.Step(), (Log{"Gate.Stay:Visitor", "Gate.Stay:Visitor"}));
  }
  {
    // The filter first appears with the collider of an object whose own tag it names; a listener
    // made later must still find that object by its tag.
    PhysicsFixture f;
    Log log;
    GameObject* cat = f.engine.CreateGameObject("Cat");
    cat->SetTag("Cat");
    cat->AddComponent<CatProbe>();
    cat->AddComponent<SphereCollider>()->SetRadius(0.5f);
    f.Steps(1);
    GameObject* gate = f.Box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    gate->AddComponent<CatProbe>()->log = &log;
    f.Steps(1);
    EXPECT_EQ(log, Log{"Gate.Enter:Cat"});
  }
}

// A moving visitor with a tag nobody wants passes through without a pair; one that is wanted
// enters and leaves as before.
TEST(TriggerFilters, MovingThroughAGate) {
  for (const char* tag : {"Dog", "Player"}) {
    GateScene s(tag);
    s.Listen<PlayerProbe>(s.gate);
    Log all;
    for (int i = 0; i < 40; ++i) {
      s.visitor->transform.SetPosition({0.5f + 0.1f * static_cast<float>(i), 0, 0});
      for (const std::string& e : s.Step()) all.push_back(e);
    }
    if (std::string(tag) == "Dog") {
      EXPECT_EQ(all, Log{});
    } else {
      ASSERT_GE(all.size(), 3u);
      EXPECT_EQ(all.front(), "Gate.Enter:Visitor");
      EXPECT_EQ(all.back(), "Gate.Exit:Visitor");
    }
  }
}

}  // namespace
}  // namespace platform::testing
