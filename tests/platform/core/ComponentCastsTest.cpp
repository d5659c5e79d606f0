/*
 * Checks a GameObject's typed component lookups against a plain dynamic_cast walk over the same
 * components, while components are added, copied and destroyed. ExpectAll repeats the comparison
 * for six component and interface types at each stage, so an answer kept from an earlier stage and
 * not renewed shows up as a mismatch. Pointers are compared, not just counts, so order and
 * base-class offsets matter too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"

using namespace platform;

namespace {

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
// An interface beside Component, laid out first: its part sits away from the component's start.
struct Face {
  virtual ~Face() = default;
  int mark = 7;
};
struct Faced : Face, Component {};

template <class T>
std::vector<T*> ByDynamicCast(const GameObject& go) {
  std::vector<T*> out;
  for (const auto& c : go.Components())
    if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void Expect(const GameObject& go, const char* when) {
  const std::vector<T*> all = ByDynamicCast<T>(go);
  for (int ask = 0; ask < 2; ++ask) {  // the first ask of a pair casts, the second reads its answer
    EXPECT_EQ(go.GetComponents<T>(), all) << when;
    EXPECT_EQ(go.GetComponent<T>(), all.empty() ? nullptr : all.front()) << when;
  }
}

void ExpectAll(const GameObject& go, const char* when) {
  Expect<Component>(go, when);
  Expect<Base>(go, when);
  Expect<Derived>(go, when);
  Expect<Other>(go, when);
  Expect<Face>(go, when);
  Expect<Faced>(go, when);
}

TEST(ComponentLookups, AnswerAsDynamicCastForEveryTypeAsComponentsComeGoAndAreCopied) {
  Engine e;
  GameObject* go = e.CreateGameObject("a");
  ExpectAll(*go, "no components");
  go->AddComponent<Other>();
  Faced* faced = go->AddComponent<Faced>();
  Derived* derived = go->AddComponent<Derived>();
  go->AddComponent<Base>();
  ExpectAll(*go, "one of each");
  EXPECT_EQ(go->GetComponent<Face>()->mark, 7);
  // The Face part has its own address, which static_cast finds; the Component's address would be
  // wrong here.
  EXPECT_EQ(go->GetComponent<Face>(), static_cast<Face*>(faced));
  // Derived was added before Base and is itself a Base, so it is the first match.
  EXPECT_EQ(go->GetComponent<Base>(), derived);

  GameObject* copy = e.Instantiate(*go);
  ExpectAll(*copy, "a copy");
  EXPECT_NE(copy->GetComponent<Face>(), go->GetComponent<Face>());

  e.Destroy(faced);
  e.Destroy(derived);
  // Destroy takes effect at the end of a frame, so one has to pass before the lookups change.
  e.Frame(0.02);
  go->AddComponent<Faced>();
  ExpectAll(*go, "two gone, one more at the end");
  ExpectAll(*copy, "the copy untouched");

  // Another engine keeps answers of its own.
  Engine other;
  GameObject* there = other.CreateGameObject("b");
  there->AddComponent<Derived>();
  there->AddComponent<Faced>();
  ExpectAll(*there, "another engine");
}

}  // namespace
