/*
 * Runs particle bursts in real engines and follows one from the moment its object is shown until
 * its last particle expires. Activation triggers the spray, `Frame` moves and ages the particles,
 * and `AppendParticleQuads` turns the live ones in a scene into triangles. Both tests build their
 * bursts through the same helper, which must finish the setup before it activates the object.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/render/DrawList.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderScene.h"

using namespace platform;

namespace {

ParticleBurst* Burst(Engine& e, Vector3 at) {
  // Set up hidden, as a template would be, so that showing it fires the configured spray.
  GameObject* go = e.CreateGameObject("sparks");
  go->SetActive(false);
  go->transform.SetPosition(at);
  go->transform.SetEulerAngles({-90, 0, 0});  // forward points up
  auto* b = go->AddComponent<ParticleBurst>();
  b->count = 10;
  b->lifetime = 0.5f;
  b->coneAngle = 20;
  go->SetActive(true);
  return b;
}

}  // namespace

TEST(ParticleBurst, SpraysAlongForwardFallsAndDiesAfterItsLifetime) {
  Engine e;
  ParticleBurst* b = Burst(e, {0, 1, 0});
  ASSERT_EQ(b->Particles().size(), 10u) << "emits when shown";
  // Checked before the first frame, so gravity has not bent the paths yet. The cosine of 20
  // degrees is about 0.94, which leaves a little room above the 0.9 limit.
  for (const auto& p : b->Particles()) EXPECT_GT(p.velocity.y, 0.9f * p.velocity.magnitude()) << "inside the cone";
  float peak = 0;
  for (int i = 0; i < 20; ++i) {
    e.Frame(0.02);
    for (const auto& p : b->Particles()) peak = std::max(peak, p.position.y);
  }
  // 0.4 s in: every particle has risen, then gravity is pulling it back.
  ASSERT_EQ(b->Particles().size(), 10u);
  // Gravity over 0.4 s takes about 3.9 off the upward speed; using 0.39 s leaves slack for how the
  // steps are summed.
  for (const auto& p : b->Particles()) EXPECT_LT(p.velocity.y, b->maxSpeed - 9.81f * 0.39f);
  EXPECT_GT(peak, 1.2f);
  Color mid = b->ColorOf(b->Particles()[0]);
  EXPECT_LT(mid.a, 0.3f) << "fading toward the end colour";
  // Six more steps bring the total to 26 * 0.02 = 0.52 s, just past the 0.5 s lifetime.
  for (int i = 0; i < 6; ++i) e.Frame(0.02);
  EXPECT_TRUE(b->Particles().empty()) << "gone after half a second";
}

TEST(ParticleBurst, SameShotSameSprayAndHiddenBurstsDrawNothing) {
  // Separate engines share no scene, so equal velocities must follow from the equal setup and
  // position.
  Engine a, c;
  ParticleBurst* x = Burst(a, {3, 1, 2});
  ParticleBurst* y = Burst(c, {3, 1, 2});
  ASSERT_EQ(x->Particles().size(), y->Particles().size());
  for (std::size_t i = 0; i < x->Particles().size(); ++i)
    EXPECT_EQ(x->Particles()[i].velocity, y->Particles()[i].velocity);
  EXPECT_FALSE(x->Particles()[0].velocity == x->Particles()[1].velocity);

  std::vector<LineVertex> quads;
  AppendParticleQuads(a.Service<RenderScene>(), Vector3::right(), Vector3::up(), Layers::AllMask, quads);
  EXPECT_EQ(quads.size(), 60u) << "a square of two triangles per particle";
  x->gameObject->SetActive(false);
  quads.clear();
  AppendParticleQuads(a.Service<RenderScene>(), Vector3::right(), Vector3::up(), Layers::AllMask, quads);
  EXPECT_TRUE(quads.empty());
  // No frame has aged the first spray, so a count of 10 and not 20 shows that the old particles
  // were replaced.
  x->gameObject->SetActive(true);
  EXPECT_EQ(x->Particles().size(), 10u) << "a fresh spray each time it is shown";
}
