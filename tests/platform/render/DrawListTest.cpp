/*
 * Checks how a scene's renderers become instanced batches and how line renderers become quads that
 * face the eye. The fixture owns an engine and helpers that fill it with primitives; a test then
 * gives a DrawList the scene, a frustum, a layer mask and a pass, and reads back its batches. A
 * batch is a range of the shared instance array, so batches and instances are read together. After
 * a renderer changes, the list is built again before it is checked.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"

using namespace platform;

namespace {

constexpr int kWeaponLayer = 10;

struct DrawFixture : ::testing::Test {
  Engine e;
  // Members are set up in the order they are declared, so the engine has to stand above this
  // reference, which is taken from it.
  RenderScene& scene = e.Service<RenderScene>();
  MaterialPtr skin = Material::Make("skin", {0.5f, 0.6f, 0.4f, 1});
  MaterialPtr cloth = Material::Make("cloth", {0.3f, 0.3f, 0.5f, 1}, TextureKind::Noise);
  MaterialPtr wall = Material::Make("wall", {0.7f, 0.7f, 0.7f, 1}, TextureKind::Bricks);

  MeshRenderer* Add(PrimitiveType type, Vector3 pos, MaterialPtr mat, Transform* parent = nullptr) {
    GameObject* go = e.CreateGameObject("part", parent);
    go->transform.SetLocalPosition(pos);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetPrimitive(type);
    r->material = std::move(mat);
    return r;
  }
  // A figure of twelve limbs, the shape of a zombie.
  void Zombie(Vector3 at) {
    GameObject* root = e.CreateGameObject("zombie");
    root->transform.SetPosition(at);
    Add(PrimitiveType::Box, {0, 1.3f, 0}, cloth, &root->transform);
    Add(PrimitiveType::Sphere, {0, 1.9f, 0}, skin, &root->transform);
    for (int i = 0; i < 10; ++i)
      Add(i % 2 ? PrimitiveType::Capsule : PrimitiveType::Box, {0.1f * static_cast<float>(i), 0.6f, 0},
          i < 4 ? skin : cloth, &root->transform);
  }
  Frustum Ahead() const {
    // The eye stands at z = -10 and looks along +z, so an object at z = 5 is 15 units ahead. The
    // view is the right-hand factor because it must act on a point before the projection does.
    Matrix4x4 view = Matrix4x4::WorldToLocal({0, 1.6f, -10}, Quaternion::identity());
    return Frustum::FromMatrix(Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 200) * view);
  }
};

}  // namespace

TEST_F(DrawFixture, TwoDozenZombiesAndAMapCostAHandfulOfCalls) {
  for (int i = 0; i < 24; ++i) Zombie({static_cast<float>(i % 6) * 2.0f - 5.0f, 0, 10.0f + static_cast<float>(i / 6) * 3.0f});
  // Ten rows of fifteen walls, x from -20 to 22 and z from 0 to 54. At the nearest row, ten units
  // from the eye, the view reaches about 10.3 units to each side (10 * tan 30 degrees * 16/9), so
  // the wall at x = -20 falls outside it.
  for (int i = 0; i < 150; ++i) Add(PrimitiveType::Box, {static_cast<float>(i % 15) * 3 - 20, 0, static_cast<float>(i / 15) * 6}, wall);
  Add(PrimitiveType::Plane, {0, 0, 0}, wall);
  DrawList list;
  list.Build(scene, Ahead(), Layers::AllMask, DrawPass::Color);
  EXPECT_EQ(list.batches.size(), 4u) << "box, sphere, capsule and plane: one call per mesh";
  std::size_t drawn = 0;
  for (const DrawBatch& b : list.batches) drawn += b.count;
  EXPECT_EQ(drawn, list.instances.size());
  EXPECT_GT(drawn, 24u * 12u);
  EXPECT_LT(drawn, scene.Renderers().size()) << "walls behind the camera are culled";
  // Instances keep their own material colour inside a shared batch.
  bool sawSkin = false, sawCloth = false;
  for (const InstanceData& d : list.instances) {
    sawSkin |= d.color[1] == skin->color.g && d.color[0] == skin->color.r;
    sawCloth |= d.color[2] == cloth->color.b && d.params[0] == static_cast<float>(TextureKind::Noise);
  }
  EXPECT_TRUE(sawSkin && sawCloth);
}

TEST_F(DrawFixture, PassesRespectLayersShadowCastingAndBlending) {
  MeshRenderer* gun = Add(PrimitiveType::Box, {0, 1.5f, -9}, skin);
  gun->gameObject->SetLayer(kWeaponLayer);
  MeshRenderer* shadowOnly = Add(PrimitiveType::Capsule, {0, 1, 0}, skin);
  shadowOnly->shadowCasting = ShadowCastingMode::ShadowsOnly;
  MeshRenderer* noShadow = Add(PrimitiveType::Sphere, {1, 1, 0}, skin);
  noShadow->shadowCasting = ShadowCastingMode::Off;
  noShadow->receiveShadows = false;
  auto glow = Material::Make("flash", {1, 0.8f, 0.3f, 1});
  glow->blend = BlendMode::Additive;
  glow->unlit = true;
  MeshRenderer* flash = Add(PrimitiveType::Quad, {0, 1, 1}, glow);
  auto glass = Material::Make("glass", {0.6f, 0.8f, 1, 0.4f});
  glass->blend = BlendMode::Transparent;
  Add(PrimitiveType::Box, {0, 1, 2}, glass);
  auto hole = Material::Make("hole", {0, 0, 0, 0.8f});
  hole->blend = BlendMode::Decal;
  Add(PrimitiveType::Quad, {-1, 1, 1}, hole);
  Add(PrimitiveType::Cylinder, {2, 1, 0}, wall);

  auto meshesOf = [](const DrawList& l) {
    std::vector<std::string> out;
    // The star marks every blend but opaque, so a decal quad and an additive quad both read
    // "Quad*"; the batch's blend has to tell them apart.
    for (const DrawBatch& b : l.batches) out.push_back(b.mesh->name + (b.blend == BlendMode::Opaque ? "" : "*"));
    return out;
  };
  DrawList world, weapon, shadow;
  world.Build(scene, Ahead(), Layers::AllMask & ~Layers::Mask(kWeaponLayer), DrawPass::Color);
  weapon.Build(scene, Ahead(), Layers::Mask(kWeaponLayer), DrawPass::Color);
  shadow.Build(scene, Ahead(), Layers::AllMask, DrawPass::Shadow);

  std::vector<std::string> w = meshesOf(world);
  // The five are the opaque sphere and cylinder in either order, the decal quad, the glass box and
  // the additive quad. The capsule exists for shadows alone, and the gun's layer is masked out.
  ASSERT_EQ(w.size(), 5u);
  // Opaque first, then decals laid on them, then see-through ones (transparent before additive).
  EXPECT_EQ(w[0].back() == '*' || w[1].back() == '*', false);
  EXPECT_EQ(w[2], "Quad*");
  EXPECT_EQ(world.batches[2].blend, BlendMode::Decal);
  EXPECT_EQ(w[3], "Box*");
  EXPECT_EQ(w[4], "Quad*");
  EXPECT_EQ(world.batches[4].blend, BlendMode::Additive) << "same mesh, other blend: its own batch";
  EXPECT_EQ(meshesOf(weapon), (std::vector<std::string>{"Box"}));
  std::vector<std::string> s = meshesOf(shadow);
  EXPECT_NE(std::find(s.begin(), s.end(), "Capsule"), s.end()) << "shadow-only renderers cast";
  EXPECT_EQ(std::find(s.begin(), s.end(), "Sphere"), s.end()) << "shadow casting off";
  EXPECT_EQ(std::find(s.begin(), s.end(), "Quad"), s.end()) << "neither the glow nor the decal casts a shadow";
  // Elements 12 to 14 of the model matrix hold the position. In this list the sphere alone stands
  // at x = 1, so this picks the renderer that receives no shadows.
  for (const InstanceData& d : world.instances)
    if (d.model[12] == 1.0f) {
      EXPECT_EQ(d.emission[3], InstanceData::kNoShadowReceive);
    }

  // A mirrored copy winds the other way on screen: it gets a batch of its own.
  MeshRenderer* mirror = Add(PrimitiveType::Cylinder, {3, 1, 0}, wall);
  mirror->transform->SetLocalScale({-1, 1, 1});
  // The same list is built a second time, so the counts below hold only if its earlier contents
  // are dropped first.
  world.Build(scene, Ahead(), Layers::AllMask & ~Layers::Mask(kWeaponLayer), DrawPass::Color);
  int cylinders = 0, mirrored = 0;
  for (const DrawBatch& b : world.batches) {
    cylinders += b.mesh->name == "Cylinder";
    mirrored += b.mirrored;
  }
  EXPECT_EQ(cylinders, 2);
  EXPECT_EQ(mirrored, 1);
  mirror->SetEnabled(false);

  // Swapping a material shows at the next build without changing the grouping.
  noShadow->material = glow;
  // With the flash off, the sphere is the one additive object left, so its batch comes last, after
  // the decal quad and the glass box.
  flash->SetEnabled(false);
  world.Build(scene, Ahead(), Layers::AllMask & ~Layers::Mask(kWeaponLayer), DrawPass::Color);
  EXPECT_EQ(meshesOf(world).back(), "Sphere*");
  EXPECT_EQ(world.batches.back().count, 1u);
}

TEST_F(DrawFixture, SeeThroughInstancesGoFarToNear) {
  auto glass = Material::Make("glass", {0.6f, 0.8f, 1, 0.4f});
  glass->blend = BlendMode::Transparent;
  // The depths 5, 20, 10 are sorted neither way, so scene order and near-to-far order would both
  // fail for the glass. From the eye they are 15, 30 and 20 units off.
  for (float z : {5.0f, 20.0f, 10.0f}) Add(PrimitiveType::Box, {0, 1, z}, glass);
  for (float z : {5.0f, 20.0f, 10.0f}) Add(PrimitiveType::Box, {2, 1, z}, wall);
  DrawList list;
  list.Build(scene, Ahead(), Layers::AllMask, DrawPass::Color, {0, 1.6f, -10});
  ASSERT_EQ(list.batches.size(), 2u);
  const DrawBatch& see = list.batches[1];
  ASSERT_EQ(see.blend, BlendMode::Transparent);
  std::vector<float> zs, walls;
  for (std::uint32_t i = 0; i < see.count; ++i) zs.push_back(list.instances[see.first + i].model[14]);
  for (std::uint32_t i = 0; i < list.batches[0].count; ++i) walls.push_back(list.instances[i].model[14]);
  EXPECT_EQ(zs, (std::vector<float>{20, 10, 5}));
  EXPECT_EQ(walls, (std::vector<float>{5, 20, 10})) << "opaque instances keep scene order";
}

TEST_F(DrawFixture, LinesFaceTheEyeWithTheirWidth) {
  GameObject* go = e.CreateGameObject("laser");
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPosition(0, {0, 1, 0});
  line->SetPosition(1, {0, 1, 20});
  // Index 2 lies past the two points a new line holds and has no effect: one segment makes two
  // triangles, the six vertices expected below.
  line->SetPosition(2, {9, 9, 9});
  line->startWidth = line->endWidth = 0.1f;
  std::vector<LineVertex> quads;
  // The line runs along z and the eye is above it at x = 0, so the direction to the eye has no x
  // part. A strip at right angles to both can widen along x alone.
  Vector3 eye{0, 5, 10};
  BuildLineQuads(scene, eye, Layers::AllMask, quads);
  ASSERT_EQ(quads.size(), 6u);
  auto p = [&](int i) { return Vector3{quads[i].position[0], quads[i].position[1], quads[i].position[2]}; };
  // Seen from above, the strip widens along x: its plane faces the eye.
  EXPECT_NEAR(Vector3::Distance(p(0), p(5)), 0.1f, 1e-5f);
  EXPECT_NEAR(std::fabs(p(0).x - p(5).x), 0.1f, 1e-5f);
  EXPECT_NEAR(p(0).y, 1.0f, 1e-5f);
  go->SetLayer(kWeaponLayer);
  // The vector still holds six vertices from the first call, so an empty result also shows that
  // the function clears its output.
  BuildLineQuads(scene, eye, ~Layers::Mask(kWeaponLayer), quads);
  EXPECT_TRUE(quads.empty());
}
