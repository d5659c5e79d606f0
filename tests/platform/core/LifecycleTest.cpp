/*
 * Drives a real Engine frame by frame and checks when hooks run, when objects vanish, how copies
 * are wired, and how routines, lookups and transforms behave. Hook order is observed through a
 * shared journal: recorders append "name:Hook" lines, and Take hands them over and empties the
 * journal, so each check sees only what happened since the previous one. Each test builds its own
 * Engine, and time moves only through Frame and Run, which makes the step counts exact. Run times
 * are picked to end shortly before or after a deadline rather than on it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "tests/platform/core/Recorder.h"

using namespace platform;
using testing_support::AddRecorder;
using testing_support::Recorder;

namespace {

using Journal = std::shared_ptr<std::vector<std::string>>;

Journal NewJournal() { return std::make_shared<std::vector<std::string>>(); }

// Clears the vector in place instead of swapping in a new one, so that everyone holding the same
// pointer, such as Spawner::j, keeps writing where the test reads.
std::vector<std::string> Take(Journal& j) {
  std::vector<std::string> out = *j;
  j->clear();
  return out;
}

int CountOf(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

}  // namespace

TEST(Lifecycle, OneFrameRunsPhasesInOrder) {
  Engine e;
  Journal j = NewJournal();
  GameObject* go = e.CreateGameObject("a");
  AddRecorder(go, j, "a");
  EXPECT_EQ(Take(j), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));

  // 0.05 s of frame at a 0.02 s step: two fixed steps, then update, then late update.
  e.Frame(0.05);
  // Start precedes even the first FixedUpdate. The two steps use 0.04 s of the 0.05 s, and the
  // 0.01 s left over is carried into the next frame.
  EXPECT_EQ(Take(j), (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:FixedUpdate", "a:Update",
                                              "a:LateUpdate"}));
  e.Frame(0.01);  // carried remainder 0.01 + 0.01 reaches one step
  EXPECT_EQ(Take(j), (std::vector<std::string>{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, SceneLoadAwakensAllThenNotifiesThenStarts) {
  Engine e;
  Journal j = NewJournal();
  GameObject* keeper = e.CreateGameObject("keeper");
  Recorder* k = AddRecorder(keeper, j, "keeper");
  // Without this the keeper would be removed by LoadScene together with the other objects, and the
  // callback it owns is needed for both loads.
  e.DontDestroyOnLoad(keeper);
  e.OnSceneLoaded(k, [&](const std::string& name) { j->push_back("loaded:" + name); });
  e.scenes.Register("Level", [&](Engine& en) {
    GameObject* a = en.CreateGameObject("a");
    AddRecorder(a, j, "a");
    GameObject* b = en.CreateGameObject("b", &a->transform);
    AddRecorder(b, j, "b");
    j->push_back("built");
  });
  // Drops the keeper's own Awake and OnEnable, so the next comparison can begin at "built".
  Take(j);
  ASSERT_TRUE(e.LoadScene("Level"));
  // "built" comes first because no hook runs until the builder has returned. Each object then gets
  // Awake and OnEnable as a pair, a before b, and the loaded callback follows once both are awake.
  EXPECT_EQ(Take(j), (std::vector<std::string>{"built", "a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable",
                                              "loaded:Level"}));
  e.Frame(0.02);
  auto frame = Take(j);
  // Guards the indexing below. Only the first three entries are compared, as the point is that all
  // Starts come before any other hook, in order of creation.
  ASSERT_GE(frame.size(), 3u);
  EXPECT_EQ(frame[0], "keeper:Start");
  EXPECT_EQ(frame[1], "a:Start");
  EXPECT_EQ(frame[2], "b:Start");

  // Loading again removes the scene's objects (hooks run) but keeps the kept one.
  ASSERT_TRUE(e.LoadScene("Level"));
  auto reload = Take(j);
  EXPECT_EQ(CountOf(reload, "a:OnDestroy"), 1);
  EXPECT_EQ(CountOf(reload, "keeper:OnDestroy"), 0);
  EXPECT_EQ(CountOf(reload, "loaded:Level"), 1);
  // Three and not five: the a and b of the first load are gone, replaced by those of the second.
  EXPECT_EQ(e.FindGameObjectsWithTag("Untagged").size(), 3u);  // keeper, a, b
  EXPECT_FALSE(e.LoadScene("Nowhere"));
}

TEST(Lifecycle, InactiveObjectsAndDisabledComponentsGetNoCalls) {
  Engine e;
  Journal j = NewJournal();
  GameObject* parent = e.CreateGameObject("p");
  GameObject* child = e.CreateGameObject("c", &parent->transform);
  parent->SetActive(false);
  // The recorder joins an object whose parent is already off, so its Awake is held back until the
  // parent is switched on.
  AddRecorder(child, j, "c");
  GameObject* other = e.CreateGameObject("o");
  Recorder* o = AddRecorder(other, j, "o");
  o->SetEnabled(false);
  // AddRecorder already woke and enabled o, so disabling it adds just OnDisable. Nothing from c
  // appears.
  EXPECT_EQ(Take(j), (std::vector<std::string>{"o:Awake", "o:OnEnable", "o:OnDisable"}));
  EXPECT_FALSE(child->ActiveInHierarchy());
  // Switching the parent off leaves the child's own flag alone, which is why the child comes back
  // by itself when the parent does.
  EXPECT_TRUE(child->ActiveSelf());

  e.Run(0.1, 0.02);
  EXPECT_TRUE(j->empty());

  // Activated late: awake and enable at once, start before its first update, once.
  parent->SetActive(true);
  EXPECT_EQ(Take(j), (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  e.Frame(0.02);
  e.Frame(0.02);
  auto v = Take(j);
  EXPECT_EQ(CountOf(v, "c:Start"), 1);
  // The frame has a fixed step too, so Start has to come ahead of FixedUpdate and not merely ahead
  // of Update.
  EXPECT_EQ(v.front(), "c:Start");
  EXPECT_EQ(CountOf(v, "c:Update"), 2);

  parent->SetActive(false);
  EXPECT_EQ(Take(j), (std::vector<std::string>{"c:OnDisable"}));
  parent->SetActive(true);
  e.Frame(0.02);
  auto again = Take(j);
  // Awake and Start happen once in a component's life; switching off and on again repeats only
  // OnEnable.
  EXPECT_EQ(CountOf(again, "c:Awake"), 0);
  EXPECT_EQ(CountOf(again, "c:Start"), 0);
  EXPECT_EQ(CountOf(again, "c:OnEnable"), 1);
}

TEST(Lifecycle, ComponentCreatedDuringUpdateStartsBeforeItsFirstHook) {
  struct Spawner : Component {
    Journal j;
    bool done = false;
    void Update() override {
      // Spawns once only, otherwise the second frame would add another "late" and mix its hooks
      // into the expected list.
      if (done) return;
      done = true;
      GameObject* go = engine->CreateGameObject("late");
      AddRecorder(go, j, "late");
    }
  };
  Engine e;
  Journal j = NewJournal();
  // The journal is handed over before the first frame, because Update passes it on to the new
  // recorder.
  e.CreateGameObject("s")->AddComponent<Spawner>()->j = j;
  e.Frame(0.02);
  // No Update in the frame it was made; Start comes before its first LateUpdate.
  EXPECT_EQ(Take(j), (std::vector<std::string>{"late:Awake", "late:OnEnable", "late:Start", "late:LateUpdate"}));
  e.Frame(0.02);
  EXPECT_EQ(Take(j), (std::vector<std::string>{"late:FixedUpdate", "late:Update", "late:LateUpdate"}));
}

TEST(Removal, NowDelayedAndEarliestWins) {
  Engine e;
  Journal j = NewJournal();
  GameObject* a = e.CreateGameObject("a");
  GameObject* child = e.CreateGameObject("child", &a->transform);
  AddRecorder(child, j, "child");
  // Refs are used because raw pointers would dangle after the removal; a Ref tests false once its
  // target is gone.
  Ref<GameObject> ra(a), rc(child);
  Ref<Recorder> rrec(child->GetComponent<Recorder>());
  Take(j);

  e.Destroy(a);
  EXPECT_TRUE(ra);  // still there until the end of the frame
  e.Frame(0.02);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rrec);
  auto v = Take(j);
  // Destroying the parent takes the child along, and the child still gets its closing hooks, each
  // exactly once.
  EXPECT_EQ(CountOf(v, "child:OnDisable"), 1);
  EXPECT_EQ(CountOf(v, "child:OnDestroy"), 1);

  struct Case {
    float first, second, goneAfter;
  };
  // The same two delays in both orders: a later request may bring the removal forward but never
  // put it off.
  for (Case c : {Case{1.0f, 0.5f, 0.5f}, Case{0.5f, 1.0f, 0.5f}}) {
    GameObject* b = e.CreateGameObject("b");
    Ref<GameObject> rb(b);
    e.Destroy(b, c.first);
    e.Destroy(b, c.second);
    // Stops at 0.46 s, just short of the 0.5 s deadline. The next run ends at 0.52 s, past it but
    // well before the 1.0 s of the other request.
    e.Run(c.goneAfter - 0.04, 0.02);
    EXPECT_TRUE(rb) << c.first << "," << c.second;
    e.Run(0.06, 0.02);
    EXPECT_FALSE(rb) << c.first << "," << c.second;
  }
}

TEST(Removal, DelayIsInScaledGameTime) {
  Engine e;
  GameObject* b = e.CreateGameObject("b");
  Ref<GameObject> rb(b);
  e.Destroy(b, 1.0f);
  e.time.timeScale = 0.0f;
  // Five real seconds add no game time, so the one-second delay has not begun to run down.
  e.Run(5.0, 0.02);
  EXPECT_TRUE(rb);
  e.time.timeScale = 0.5f;
  // At half speed 1.9 s gives 0.95 s of game time, still under 1.0; the 0.2 s below brings it to
  // 1.05.
  e.Run(1.9, 0.02);
  EXPECT_TRUE(rb);
  e.Run(0.2, 0.02);
  EXPECT_FALSE(rb);
}

TEST(Removal, ComponentAloneLeavesItsObject) {
  Engine e;
  Journal j = NewJournal();
  GameObject* a = e.CreateGameObject("a");
  Recorder* r = AddRecorder(a, j, "a");
  Ref<Recorder> rr(r);
  e.Destroy(r);
  e.Frame(0.02);
  EXPECT_FALSE(rr);
  // The object itself stays usable; only the lookup comes back empty.
  EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(CountOf(*j, "a:OnDestroy"), 1);
}

namespace {
// Holds one reference of each kind a copy has to sort out: to a child, to an object outside the
// copied tree, to itself, and a list of base-typed ones. The plain value shows that ordinary
// fields are carried over.
struct Linker : Component {
  Ref<GameObject> inside;
  Ref<GameObject> outside;
  Ref<Linker> self;
  std::vector<Ref<Component>> list;
  int value = 0;
};
}  // namespace

TEST(TemplateCopy, RemapsInsideReferencesKeepsOutsideOnes) {
  Engine e;
  GameObject* world = e.CreateGameObject("world");
  GameObject* tpl = e.CreateTemplate("Zombie");
  GameObject* head = e.CreateGameObject("head", &tpl->transform);
  head->SetTag("Enemy");
  Linker* l = tpl->AddComponent<Linker>();
  l->inside = head;
  l->outside = world;
  l->self = l;
  l->value = 7;
  Linker* headLinker = head->AddComponent<Linker>();
  // The head's linker goes first, so the copied list can be checked for order as well as for its
  // targets.
  l->list = {Ref<Component>(headLinker), Ref<Component>(l)};
  EXPECT_FALSE(tpl->ActiveInHierarchy());
  EXPECT_EQ(e.Find("head"), nullptr);  // templates are not in the scene

  GameObject* copy = e.Instantiate(*tpl, Vector3{1, 2, 3}, Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(copy->name, "Zombie(Clone)");
  Linker* cl = copy->GetComponent<Linker>();
  ASSERT_NE(cl, nullptr);
  EXPECT_NE(cl, l);
  EXPECT_EQ(cl->value, 7);
  EXPECT_EQ(cl->self.get(), cl);
  ASSERT_TRUE(cl->inside);
  // The reference has to lead to the copy's own head. Were it left on the template's, changes made
  // through the copy would reach the template.
  EXPECT_NE(cl->inside.get(), head);
  EXPECT_EQ(cl->inside->transform.Parent(), &copy->transform);
  EXPECT_EQ(cl->inside->Tag(), "Enemy");
  EXPECT_EQ(cl->outside.get(), world);
  ASSERT_EQ(cl->list.size(), 2u);
  EXPECT_EQ(cl->list[0].get(), cl->inside->GetComponent<Linker>());
  EXPECT_EQ(cl->list[1].get(), cl);
  EXPECT_TRUE(copy->transform.Position() == (Vector3{1, 2, 3}));
  // The template is untouched.
  EXPECT_EQ(l->inside.get(), head);
  EXPECT_EQ(l->self.get(), l);

  // A live object can be a template, and a copy of a component returns the copy's component.
  copy->GetComponent<Linker>()->value = 9;
  // The 9 was set on the live copy, so finding it here shows that the copy is taken from the
  // object's present state and not from the template, which still holds 7.
  Linker* second = e.Instantiate(*cl, Vector3{}, Quaternion::identity());
  EXPECT_EQ(second->value, 9);
  EXPECT_EQ(second->self.get(), second);
  EXPECT_EQ(second->outside.get(), world);
}

TEST(TemplateCopy, HooksRunOnTheCopyAtOnceAndStartBeforeFirstUpdate) {
  Engine e;
  Journal j = NewJournal();
  GameObject* tpl = e.CreateTemplate("t");
  AddRecorder(tpl, j, "t");
  GameObject* inactiveChild = e.CreateGameObject("off", &tpl->transform);
  // The child's own flag is copied too, so in the copy it stays off and its recorder stays silent
  // although its parent is active.
  inactiveChild->SetActive(false);
  AddRecorder(inactiveChild, j, "off");
  // Neither adding recorders to a template nor running a frame may call hooks on it.
  EXPECT_TRUE(j->empty());
  e.Frame(0.02);
  EXPECT_TRUE(j->empty());

  GameObject* copy = e.Instantiate(*tpl, Vector3{}, Quaternion::identity());
  EXPECT_EQ(Take(j), (std::vector<std::string>{"t:Awake", "t:OnEnable"}));
  EXPECT_FALSE(copy->transform.GetChild(0)->gameObject->ActiveInHierarchy());
  e.Frame(0.02);
  EXPECT_EQ(Take(j).front(), "t:Start");
}

TEST(Routines, RunAfterGameTimeAndDieWithTheirObject) {
  Engine e;
  GameObject* a = e.CreateGameObject("a");
  Component* c = a->AddComponent<Component>();
  int ran = 0, cancelled = 0, deactivated = 0;
  e.StartRoutine(c, 0.5f, [&] { ++ran; });
  GameObject* b = e.CreateGameObject("b");
  e.StartRoutine(b->AddComponent<Component>(), 0.5f, [&] { ++cancelled; });
  GameObject* d = e.CreateGameObject("d");
  e.StartRoutine(d->AddComponent<Component>(), 0.5f, [&] { ++deactivated; });

  e.Run(0.3, 0.02);
  e.Destroy(b);
  // Switching the object off drops its pending routine for good; switching it on again does not
  // bring the routine back.
  d->SetActive(false);
  d->SetActive(true);
  // This ends at 0.48 s, just before the 0.5 s wait is over. The next run reaches 0.52 s, and only
  // the routine on a may fire.
  e.Run(0.18, 0.02);
  EXPECT_EQ(ran, 0);
  e.Run(0.04, 0.02);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(deactivated, 0);

  // Frozen time holds routines back; unscaled time still runs.
  e.StartRoutine(c, 0.1f, [&] { ++ran; });
  e.time.timeScale = 0.0f;
  // Read before the freeze, so the check below measures just the frozen second.
  float before = e.time.unscaledTime;
  e.Run(1.0, 0.02);
  EXPECT_EQ(ran, 1);
  EXPECT_GT(e.time.unscaledTime, before + 0.9f);
  e.time.timeScale = 1.0f;
  e.Run(0.12, 0.02);
  EXPECT_EQ(ran, 2);
}

TEST(Routines, FixedStepWaitResumesAfterThePhysicsStep) {
  struct Probe : Subsystem {
    explicit Probe(Engine&) {}
    std::vector<std::string>* log = nullptr;
    void FixedStep(float) override { log->push_back("physics"); }
  };
  struct Stepper : Component {
    std::vector<std::string>* log = nullptr;
    void FixedUpdate() override { log->push_back("fixed"); }
  };
  Engine e;
  std::vector<std::string> log;
  // Both log pointers have to be set before the first frame, since the hooks write through them
  // without a check.
  e.Service<Probe>().log = &log;
  Stepper* s = e.CreateGameObject("s")->AddComponent<Stepper>();
  s->log = &log;
  // A wait of zero still does not run at once: the routine resumes in the same step, but after
  // FixedUpdate and the subsystems' FixedStep.
  e.StartRoutine(s, 0.0f, [&] { log.push_back("routine"); }, RoutineWait::AfterFixedStep);
  e.Frame(0.02);
  EXPECT_EQ(log, (std::vector<std::string>{"fixed", "physics", "routine"}));
}

TEST(Time, ScaleChangesGameTimeAndSteps) {
  struct Counter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  struct Case {
    float scale;
    int expectedSteps;
    float expectedTime;
  };
  // One real second is 50 frames of 0.02 s. At scale 0.5 each adds 0.01 s of game time, so a fixed
  // step falls due every second frame, 25 in all; at scale 0 none does, while unscaled time still
  // reaches 1.
  for (Case c : {Case{1.0f, 50, 1.0f}, Case{0.5f, 25, 0.5f}, Case{0.0f, 0, 0.0f}}) {
    Engine e;
    Counter* k = e.CreateGameObject("k")->AddComponent<Counter>();
    e.time.timeScale = c.scale;
    e.Run(1.0, 0.02);
    EXPECT_EQ(k->steps, c.expectedSteps) << c.scale;
    EXPECT_NEAR(e.time.time, c.expectedTime, 1e-4) << c.scale;
    EXPECT_NEAR(e.time.unscaledTime, 1.0f, 1e-4) << c.scale;
  }
}

TEST(Lookups, ByNameTagTypeParentsAndChildren) {
  Engine e;
  GameObject* root = e.CreateGameObject("root");
  GameObject* mid = e.CreateGameObject("mid", &root->transform);
  GameObject* leaf = e.CreateGameObject("leaf", &mid->transform);
  leaf->SetTag("Enemy");
  Linker* onLeaf = leaf->AddComponent<Linker>();
  Linker* onRoot = root->AddComponent<Linker>();
  GameObject* hidden = e.CreateGameObject("hidden");
  hidden->SetTag("Enemy");
  hidden->SetActive(false);
  Linker* onHidden = hidden->AddComponent<Linker>();

  EXPECT_EQ(e.Find("leaf"), leaf);
  EXPECT_EQ(e.Find("hidden"), nullptr);
  EXPECT_EQ(e.FindGameObjectsWithTag("Enemy"), std::vector<GameObject*>{leaf});
  // The search upward starts at the object itself, so leaf finds its own Linker; mid has none and
  // goes on to root. The search through children starts at the object likewise.
  EXPECT_EQ(leaf->GetComponentInParent<Linker>(), onLeaf);
  EXPECT_EQ(mid->GetComponentInParent<Linker>(), onRoot);
  EXPECT_EQ(root->GetComponentInChildren<Linker>(), onRoot);
  EXPECT_EQ(mid->GetComponentInChildren<Linker>(), onLeaf);
  EXPECT_EQ(root->GetComponentsInChildren<Linker>().size(), 2u);
  EXPECT_EQ(root->transform.Find("mid/leaf"), &leaf->transform);
  EXPECT_EQ(e.FindObjectsOfType<Linker>().size(), 2u);
  EXPECT_EQ(e.FindObjectsOfType<Linker>(true).size(), 3u);
  // Even the object's own component is passed over while the object is inactive, unless inactive
  // ones are asked for.
  EXPECT_EQ(hidden->GetComponentInChildren<Linker>(), nullptr);
  EXPECT_EQ(hidden->GetComponentInChildren<Linker>(true), onHidden);

  mid->SetActive(false);
  // With mid off, leaf is inactive through its parent, which leaves only root's Linker.
  EXPECT_EQ(root->GetComponentsInChildren<Linker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Linker>(true).size(), 2u);
}

TEST(Transforms, HierarchyComposesAndReparentingKeepsWorldPose) {
  Engine e;
  GameObject* p = e.CreateGameObject("p");
  p->transform.SetPosition({10, 0, 0});
  p->transform.SetRotation(Quaternion::Euler(0, 90, 0));
  p->transform.SetLocalScale({2, 2, 2});
  GameObject* c = e.CreateGameObject("c", &p->transform);
  c->transform.SetLocalPosition({0, 0, 1});
  // Local +z of a parent turned 90 degrees about y points along world +x; scale 2 doubles it.
  EXPECT_TRUE(c->transform.Position() == (Vector3{12, 0, 0}));
  EXPECT_TRUE(c->transform.Forward() == (Vector3{1, 0, 0}));
  // The way back: minus the parent's position gives (2, 0, 0), turning back gives (0, 0, 2), and
  // dividing by scale 2 gives (0, 0, 1).
  EXPECT_TRUE(p->transform.InverseTransformPoint(c->transform.Position()) == (Vector3{0, 0, 1}));

  c->transform.SetParent(nullptr);
  EXPECT_TRUE(c->transform.Position() == (Vector3{12, 0, 0}));
  // Once detached, the child has to carry the former parent's scale of 2 itself to keep its size
  // in the world.
  EXPECT_TRUE(c->transform.LossyScale() == (Vector3{2, 2, 2}));
  p->transform.SetPosition({0, 0, 0});
  EXPECT_TRUE(c->transform.Position() == (Vector3{12, 0, 0}));
}

namespace {
// Starts a routine from its first fixed step and counts the steps until it resumes.
struct StepRoutine : Component {
  float seconds = 0.0f;
  int steps = 0;
  // Stays -1 if the routine never resumes, which no expected step count can match.
  int resumedAt = -1;
  void FixedUpdate() override {
    // The step that starts the routine is not part of the wait, hence steps - 1. A 0.2 s wait
    // begun in step 1 resumes after step 11 and records 10.
    if (++steps == 1) engine->StartRoutine(this, seconds, [this] { resumedAt = steps - 1; }, RoutineWait::AfterFixedStep);
  }
};
}  // namespace

TEST(Lifecycle, RoutineOfWholeStepsResumesOnTheStepItNames) {
  // Waits of whole steps must not slip by one through rounding, even over 400 steps. 0.21 s is ten
  // and a half steps, so it resumes on the eleventh.
  for (auto [seconds, steps] : {std::pair{0.2f, 10}, std::pair{2.5f, 125}, std::pair{8.0f, 400}, std::pair{0.21f, 11}}) {
    SCOPED_TRACE(seconds);
    Engine e;
    auto* r = e.CreateGameObject("r")->AddComponent<StepRoutine>();
    r->seconds = seconds;
    // Ten seconds give 500 steps, enough for the longest wait of 400.
    e.Run(10.0, 0.02);
    EXPECT_EQ(r->resumedAt, steps);
  }
}
