/*
 * Holds kept look-ups against a fresh search while the scene changes under them. The KeptFind
 * tests keep one finder by name and one by tag for a whole run and, after successive changes,
 * compare both with the engine's Find and FindWithTag. An answer kept from an earlier look is
 * therefore what a later change could make stale. The KeptComponent test does the same with the
 * pointers AddComponent returned, moving one keeper between two objects.
 */
#include "bot/KeptFind.h"

#include <gtest/gtest.h>

#include "platform/core/KeptComponent.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

struct Mark : Component {};
struct Other : Component {};

TEST(KeptFind, AnswersAsTheEngineLookUpsWhateverComesGoesOrSleeps) {
  Engine engine;
  KeptFind byName(engine, KeptFind::By::Name, "Card");
  KeptFind byTag(engine, KeptFind::By::Tag, "Menu");
  // Comparing also makes both finders look, so each check leaves behind the answer that the next
  // change must overturn or leave standing.
  auto check = [&](const char* when) {
    EXPECT_EQ(byName.Get(), engine.Find("Card")) << when;
    EXPECT_EQ(byTag.Get(), engine.FindWithTag("Menu")) << when;
  };
  check("empty scene");
  GameObject* first = engine.CreateGameObject("Card");
  first->SetActive(false);
  GameObject* second = engine.CreateGameObject("Card");
  second->SetTag("Menu");
  engine.CreateTemplate("Card")->SetTag("Menu");
  check("one asleep, one awake, a template");
  // The sleeping card is older but passed over, and the template is no candidate.
  EXPECT_EQ(byName.Get(), second);
  first->SetActive(true);
  check("the first woken");
  first->SetTag("Menu");
  check("the first tagged");
  second->SetTag("Untagged");
  check("the second untagged");
  EXPECT_EQ(byName.Get(), first);
  engine.Destroy(first);
  engine.Frame(0.02);
  check("the first removed");
  GameObject* parent = engine.CreateGameObject("Panel");
  engine.CreateGameObject("Card", &parent->transform);
  parent->SetActive(false);
  engine.Destroy(second);
  engine.Frame(0.02);
  check("only one below a sleeping parent");
  // The remaining Card was never put to sleep itself; its parent's sleep alone hides it.
  EXPECT_EQ(byName.Get(), nullptr);
  parent->SetActive(true);
  check("its parent woken");
}

TEST(KeptFind, FollowsObjectsMadeAfterALookAsAFreshSearchWould) {
  Engine engine;
  KeptFind byName(engine, KeptFind::By::Name, "Card");
  KeptFind byTag(engine, KeptFind::By::Tag, "Menu");
  auto check = [&](const char* when) {
    EXPECT_EQ(byName.Get(), engine.Find("Card")) << when;
    EXPECT_EQ(byTag.Get(), engine.FindWithTag("Menu")) << when;
  };
  GameObject* deck = engine.CreateTemplate("Deck");
  GameObject* card = engine.CreateGameObject("Card", &deck->transform);  // a template's part
  card->SetTag("Menu");
  GameObject* older = engine.CreateGameObject("Card");
  older->SetTag("Menu");
  older->SetActive(false);
  check("only a sleeping one and a template's part");
  // Copies carry their tag without being given one: they are found among the new objects.
  GameObject* copy = engine.Instantiate(*card);
  GameObject* named = engine.CreateGameObject("Card");
  engine.CreateGameObject("Card", &deck->transform);
  check("a copy and a new one made after the look");
  EXPECT_EQ(byTag.Get(), copy);
  // The copy was made before this one, yet it answers only for the tag, not for the name Card.
  EXPECT_EQ(byName.Get(), named);
  // The kept answer is still awake here, so merely rechecking that object would miss the change.
  older->SetActive(true);
  check("the older woken goes first again");
  EXPECT_EQ(byName.Get(), older);
  engine.Destroy(older);
  engine.Destroy(copy);
  engine.Frame(0.02);
  GameObject* last = engine.CreateGameObject("Menu-less");
  last->SetTag("Menu");
  check("the first ones gone, another tagged");
  EXPECT_EQ(byName.Get(), named);
  EXPECT_EQ(byTag.Get(), last);
}

TEST(KeptComponent, IsTheFirstOfItsTypeOnTheObjectAsComponentsComeAndGo) {
  Engine engine;
  GameObject* a = engine.CreateGameObject("a");
  GameObject* b = engine.CreateGameObject("b");
  KeptComponent<Mark> kept;
  EXPECT_EQ(kept.Of(*a), nullptr);
  a->AddComponent<Other>();
  Mark* first = a->AddComponent<Mark>();
  EXPECT_EQ(kept.Of(*a), first);
  Mark* second = a->AddComponent<Mark>();
  EXPECT_EQ(kept.Of(*a), first);
  engine.Destroy(first);
  engine.Frame(0.02);
  EXPECT_EQ(kept.Of(*a), second);
  EXPECT_EQ(kept.Of(*b), nullptr);  // another object is looked at afresh
  Mark* onB = b->AddComponent<Mark>();
  EXPECT_EQ(kept.Of(*b), onB);
  // The keeper last answered for b; it must not hand b's component back for a.
  EXPECT_EQ(kept.Of(*a), second);
}

}  // namespace
