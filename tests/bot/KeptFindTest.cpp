#include "bot/KeptFind.h"

#include <gtest/gtest.h>

#include "bot/KeptComponent.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

struct Mark : Component {};
struct Other : Component {};

TEST(KeptFind, AnswersAsTheEngineLookUpsWhateverComesGoesOrSleeps) {
  Engine engine;
  KeptFind byName(engine, KeptFind::By::Name, "Card");
  KeptFind byTag(engine, KeptFind::By::Tag, "Menu");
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
  EXPECT_EQ(byName.Get(), nullptr);
  parent->SetActive(true);
  check("its parent woken");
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
  EXPECT_EQ(kept.Of(*a), second);
}

}  // namespace
