#include "scenes/skycity/SkyCity.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "flow/GoogleAds.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderSettings.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"
#include "flow/CountLightsInChildren.h"
#include "flow/ReflectionProbeController.h"
#include "player/Player.h"
#include "scenes/common/LevelBuilder.h"
#include "scenes/common/MapRounds.h"
#include "scenes/common/Quest.h"
#include "scenes/skycity/NavMeshBaker.h"
#include "scenes/skycity/SkyCityDesign.h"
#include "scenes/zombies/ZombieTemplates.h"
#include "weapons/Aimbot.h"
#include "weapons/Shooter.h"
#include "zombies/Enemy.h"
#include "zombies/SpawnActivator.h"
#include "zombies/Spawneador.h"
#include "zombies/Spawner2.h"

using namespace platform;

namespace scenes {

namespace {

using namespace skycity;

struct Palette {
  MaterialPtr roof, plazaTiles, deckBoards, bricks, plaster, concrete, metal, darkMetal, crate, glass, leaves,
      soil, helipad, paint, containerRed, containerBlue, containerGreen, solar, billboard, lamp, redLight,
      tower[6], windowsLit, street;
};

Palette MakePalette() {
  Palette p;
  p.roof = Material::Make("roof tar", {0.30f, 0.31f, 0.33f, 1}, TextureKind::Noise, 2.0f);
  p.roof->textureContrast = 0.15f;
  p.plazaTiles = Material::Make("plaza tiles", {0.60f, 0.58f, 0.54f, 1}, TextureKind::Grid, 1.0f);
  p.plazaTiles->textureContrast = 0.25f;
  p.deckBoards = Material::Make("deck boards", {0.52f, 0.38f, 0.26f, 1}, TextureKind::Stripes, 5.0f);
  p.deckBoards->textureContrast = 0.14f;
  p.bricks = Material::Make("bricks", {0.62f, 0.36f, 0.27f, 1}, TextureKind::Bricks, 2.0f);
  p.plaster = Material::Make("plaster", {0.80f, 0.77f, 0.70f, 1}, TextureKind::Noise, 1.0f);
  p.plaster->textureContrast = 0.12f;
  p.concrete = Material::Make("concrete", {0.58f, 0.58f, 0.56f, 1}, TextureKind::Noise, 3.0f);
  p.concrete->textureContrast = 0.2f;
  p.metal = Material::Make("metal", {0.55f, 0.58f, 0.60f, 1}, TextureKind::Stripes, 8.0f);
  p.metal->smoothness = 0.6f;
  p.metal->textureContrast = 0.1f;
  p.darkMetal = Material::Make("dark metal", {0.16f, 0.17f, 0.19f, 1});
  p.darkMetal->smoothness = 0.5f;
  p.crate = Material::Make("crate", {0.58f, 0.42f, 0.22f, 1}, TextureKind::Stripes, 6.0f);
  p.crate->textureContrast = 0.18f;
  p.glass = Material::Make("glass", {0.55f, 0.78f, 0.88f, 0.3f});
  p.glass->blend = BlendMode::Transparent;
  p.glass->smoothness = 0.95f;
  p.leaves = Material::Make("leaves", {0.25f, 0.48f, 0.20f, 1}, TextureKind::Noise, 5.0f);
  p.leaves->textureContrast = 0.35f;
  p.soil = Material::Make("soil", {0.28f, 0.20f, 0.14f, 1}, TextureKind::Noise, 6.0f);
  p.helipad = Material::Make("helipad", {0.22f, 0.30f, 0.24f, 1}, TextureKind::Noise, 2.0f);
  p.helipad->textureContrast = 0.1f;
  p.paint = Material::Make("paint", {0.92f, 0.85f, 0.30f, 1});
  p.containerRed = Material::Make("container red", {0.62f, 0.16f, 0.12f, 1}, TextureKind::Stripes, 3.0f);
  p.containerBlue = Material::Make("container blue", {0.14f, 0.30f, 0.55f, 1}, TextureKind::Stripes, 3.0f);
  p.containerGreen = Material::Make("container green", {0.20f, 0.45f, 0.30f, 1}, TextureKind::Stripes, 3.0f);
  p.solar = Material::Make("solar", {0.10f, 0.14f, 0.28f, 1}, TextureKind::Grid, 2.0f);
  p.solar->smoothness = 0.8f;
  p.solar->textureContrast = 0.5f;
  p.billboard = Material::Make("billboard", {0.85f, 0.25f, 0.15f, 1}, TextureKind::Stripes, 0.5f);
  p.billboard->emission = {0.35f, 0.10f, 0.05f, 1};
  p.lamp = Material::Make("lamp", {1, 0.9f, 0.65f, 1});
  p.lamp->emission = {1.4f, 1.2f, 0.8f, 1};
  p.lamp->unlit = true;
  p.redLight = Material::Make("red light", {1, 0.15f, 0.1f, 1});
  p.redLight->emission = {1.5f, 0.2f, 0.1f, 1};
  p.redLight->unlit = true;
  // The skyline: window grids on three facade colours.
  // The skyline: window grids on facades of glass, stone, brick and concrete.
  const Color towers[6] = {{0.42f, 0.50f, 0.60f, 1}, {0.66f, 0.58f, 0.46f, 1}, {0.30f, 0.34f, 0.42f, 1},
                           {0.58f, 0.36f, 0.28f, 1}, {0.72f, 0.72f, 0.70f, 1}, {0.36f, 0.46f, 0.44f, 1}};
  const float cells[6] = {0.33f, 0.28f, 0.4f, 0.3f, 0.25f, 0.36f};
  for (int i = 0; i < 6; ++i) {
    p.tower[i] = Material::Make("tower " + std::to_string(i), towers[i], TextureKind::Grid, cells[i]);
    p.tower[i]->textureContrast = 0.5f;
    p.tower[i]->smoothness = i % 3 == 0 ? 0.6f : 0.15f;
  }
  p.windowsLit = Material::Make("lit windows", {0.55f, 0.50f, 0.38f, 1}, TextureKind::Grid, 1.0f);
  p.windowsLit->textureContrast = 0.6f;
  p.windowsLit->emission = {0.22f, 0.18f, 0.09f, 1};
  p.street = Material::Make("street", {0.12f, 0.12f, 0.13f, 1}, TextureKind::Grid, 0.05f);
  return p;
}

// A tiny fixed generator for the skyline, so the city looks the same whatever the engine's seed.
struct Scatter {
  std::uint32_t state = 0x5C17C17u;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

class MapBuilder : public LevelBuilder {
 public:
  MapBuilder(Engine& e, SkyCityObjects& out) : LevelBuilder(e, out.solids) {
    scenery_ = e.CreateGameObject("Skyline");
  }

  // Decoration inside the play space that nothing collides with (markings, leaves, lamps).
  GameObject* Detail(const char* name, Vector3 center, Vector3 size, const MaterialPtr& m,
                     PrimitiveType shape = PrimitiveType::Box, Vector3 euler = {}) {
    return Visual(&level_->transform, name, center, size, m, shape, euler);
  }

  // The city around and below the roof: far away, never touched.
  GameObject* Backdrop(const char* name, Vector3 center, Vector3 size, const MaterialPtr& m) {
    GameObject* go = Visual(&scenery_->transform, name, center, size, m, PrimitiveType::Box, {});
    return go;
  }

  // A wall along x or z from a to b with openings, each opening given as (from, to) along the wall.
  void WallAlongZ(const char* name, float x, float z0, float z1, float height, float thickness,
                  std::initializer_list<std::pair<float, float>> openings, const MaterialPtr& m, float base = 0.0f) {
    float from = z0;
    auto piece = [&](float a, float b) {
      if (b - a > 0.05f) Solid(name, {x, base + height * 0.5f, (a + b) * 0.5f}, {thickness, height, b - a}, m);
    };
    for (auto [a, b] : openings) {
      piece(from, a);
      from = b;
    }
    piece(from, z1);
  }
  void WallAlongX(const char* name, float z, float x0, float x1, float height, float thickness,
                  std::initializer_list<std::pair<float, float>> openings, const MaterialPtr& m, float base = 0.0f) {
    float from = x0;
    auto piece = [&](float a, float b) {
      if (b - a > 0.05f) Solid(name, {(a + b) * 0.5f, base + height * 0.5f, z}, {b - a, height, thickness}, m);
    };
    for (auto [a, b] : openings) {
      piece(from, a);
      from = b;
    }
    piece(from, x1);
  }

  Engine& e() { return e_; }
  Transform* Level() { return &level_->transform; }

 private:
  GameObject* scenery_ = nullptr;
};

// An air-conditioning unit: waist-high cover with a fan on top.
void AirUnit(MapBuilder& b, const Palette& p, Vector3 at, float yaw) {
  b.Solid("AirUnit", {at.x, at.y + 0.7f, at.z}, {2.2f, 1.4f, 1.6f}, p.metal, yaw);
  b.Detail("Fan", {at.x, at.y + 1.42f, at.z}, {1.1f, 0.06f, 1.1f}, p.darkMetal, PrimitiveType::Cylinder);
}

// A planter box with a round shrub.
void Planter(MapBuilder& b, const Palette& p, Vector3 at, Vector3 size) {
  b.Solid("Planter", {at.x, at.y + size.y * 0.5f, at.z}, size, p.concrete);
  b.Detail("Soil", {at.x, at.y + size.y + 0.01f, at.z}, {size.x - 0.2f, 0.02f, size.z - 0.2f}, p.soil);
  float step = 1.2f;
  int n = std::max(1, static_cast<int>(std::max(size.x, size.z) / step));
  for (int i = 0; i < n; ++i) {
    float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 0.5f;
    Vector3 c{at.x + (size.x > size.z ? t * size.x : 0.0f), at.y + size.y + 0.35f,
              at.z + (size.x > size.z ? 0.0f : t * size.z)};
    b.Detail("Shrub", c, {0.9f, 0.8f, 0.9f}, p.leaves, PrimitiveType::Sphere);
  }
}

void Perimeter(MapBuilder& b, const Palette& p) {
  const float t = 0.5f, h = kParapetHeight;
  // Ground level: the south edge and the sides up to the deck.
  b.Solid("Parapet", {0, h * 0.5f, -kHalf}, {2 * kHalf + t, h, t}, p.concrete);
  b.Solid("Parapet", {-kHalf, h * 0.5f, (kDeckFront - kHalf) * 0.5f}, {t, h, kDeckFront + kHalf}, p.concrete);
  b.Solid("Parapet", {kHalf, h * 0.5f, (kDeckFront - kHalf) * 0.5f}, {t, h, kDeckFront + kHalf}, p.concrete);
  // Deck level: the north edge and the sides of the deck, standing on the deck's height.
  const float dh = kDeckHeight + h;
  b.Solid("Parapet", {0, dh * 0.5f, kHalf}, {2 * kHalf + t, dh, t}, p.concrete);
  b.Solid("Parapet", {-kHalf, dh * 0.5f, (kDeckFront + kHalf) * 0.5f}, {t, dh, kHalf - kDeckFront}, p.concrete);
  b.Solid("Parapet", {kHalf, dh * 0.5f, (kDeckFront + kHalf) * 0.5f}, {t, dh, kHalf - kDeckFront}, p.concrete);
  // Cap stones so the edge reads from afar.
  b.Detail("Coping", {0, h + 0.04f, -kHalf}, {2 * kHalf + 0.7f, 0.08f, 0.7f}, p.plaster);
  b.Detail("Coping", {0, dh + 0.04f, kHalf}, {2 * kHalf + 0.7f, 0.08f, 0.7f}, p.plaster);
}

void Floors(MapBuilder& b, const Palette& p) {
  // One slab under everything, so the feet never catch on a seam; the area floors are paint on it.
  b.Solid("RoofSlab", {0, -0.5f, 0}, {2 * kHalf, 1.0f, 2 * kHalf}, p.roof);
  b.Detail("PlazaFloor", {0, 0.01f, (kDeckFront - kHalf) * 0.5f}, {19.6f, 0.02f, kDeckFront + kHalf}, p.plazaTiles);
  // The upper deck: one block from the roof to its floor.
  b.Solid("Deck", {0, kDeckHeight * 0.5f, (kDeckFront + kHalf) * 0.5f}, {2 * kHalf, kDeckHeight, kHalf - kDeckFront},
          p.concrete);
  b.Detail("DeckBoards", {0, kDeckHeight + 0.01f, (kDeckFront + kHalf) * 0.5f},
           {2 * kHalf - 0.6f, 0.02f, kHalf - kDeckFront - 0.4f}, p.deckBoards);
}

void AreaWalls(MapBuilder& b, const Palette& p) {
  const float t = 0.4f;
  // Plaza to yard: a doorway by the south edge and one by the deck.
  b.WallAlongZ("YardWall", kWestWallX, -kHalf, kDeckFront, kWallHeight, t, {{-17.0f, -14.0f}, {2.0f, 5.0f}}, p.bricks);
  // Plaza to greenhouse: a wide gap in the middle and one by the south edge.
  b.WallAlongZ("GreenhouseWall", kEastWallX, -kHalf, kDeckFront, kWallHeight, t, {{-20.0f, -17.0f}, {-6.0f, -2.5f}},
               p.bricks);
  // Pilasters frame the doorways so the openings read from across the plaza.
  for (float z : {-17.0f, -14.0f, 2.0f, 5.0f})
    b.Solid("Pilaster", {kWestWallX, kWallHeight * 0.5f + 0.1f, z}, {0.7f, kWallHeight + 0.2f, 0.35f}, p.plaster);
  for (float z : {-20.0f, -17.0f, -6.0f, -2.5f})
    b.Solid("Pilaster", {kEastWallX, kWallHeight * 0.5f + 0.1f, z}, {0.7f, kWallHeight + 0.2f, 0.35f}, p.plaster);
}

// The ways up: the ramp out of the plaza and a stair in the yard and in the greenhouse area.
void WaysUp(MapBuilder& b, const Palette& p) {
  // The ramp's slab starts on the floor with a low lip and ends flush with the deck's edge: a slab
  // sunk into the floor would leave a sliver of floor under it that walkers catch on.
  const float run = 8.0f, x0 = 1.0f, x1 = 5.0f, lip = 0.2f, thick = 0.2f;
  // The slab stops just short of the deck's face, so no corner of it lies inside the deck, where
  // ray probes would find a second floor a hair under the deck's own.
  const float gap = 0.1f;
  const float rise = kDeckHeight - lip;
  const float rad = std::atan2(rise, run);
  const float length = std::sqrt(run * run + rise * rise);
  const Vector3 normal{0, std::cos(rad), -std::sin(rad)};
  // Middle of the walking surface, from (z = front - run, y = lip) to (z = front, y = deck height).
  const Vector3 surface{(x0 + x1) * 0.5f, lip + rise * 0.5f, kDeckFront - gap - run * 0.5f};
  const Vector3 euler{-rad * Mathf::Rad2Deg, 0, 0};
  b.Solid("Ramp", surface - normal * (thick * 0.5f), {x1 - x0, thick, length}, p.concrete, 0.0f, PrimitiveType::Box,
          euler);
  // A curb on the water tower's side of the ramp.
  Vector3 curb = surface + normal * 0.4f;
  curb.x = x0 - 0.1f;
  b.Solid("RampCurb", curb, {0.2f, 0.9f, length}, p.plaster, 0.0f, PrimitiveType::Box, euler);

  const int steps = 12;
  const float stepRise = kDeckHeight / steps, tread = 0.6f;
  for (float sx : {-19.5f, 19.5f}) {
    for (int i = 1; i <= steps; ++i) {
      float z0 = kDeckFront - static_cast<float>(steps + 1 - i) * tread;
      float top = stepRise * static_cast<float>(i);
      b.Solid("Stair", {sx, top * 0.5f, (z0 + kDeckFront) * 0.5f}, {3.0f, top, kDeckFront - z0},
              i % 2 ? p.concrete : p.plaster);
    }
    // Side walls of the stair.
    float z0 = kDeckFront - static_cast<float>(steps) * tread;
    b.Solid("StairWall", {sx - 1.7f, kDeckHeight * 0.5f + 0.25f, (z0 + kDeckFront) * 0.5f},
            {0.3f, kDeckHeight + 0.5f, kDeckFront - z0}, p.bricks);
    b.Solid("StairWall", {sx + 1.7f, kDeckHeight * 0.5f + 0.25f, (z0 + kDeckFront) * 0.5f},
            {0.3f, kDeckHeight + 0.5f, kDeckFront - z0}, p.bricks);
  }
}

// Glass balustrade along the deck's front, open where the ramp and the stairs arrive.
void DeckRailing(MapBuilder& b, const Palette& p) {
  const float y = kDeckHeight + 0.55f, z = kDeckFront + 0.15f;
  const std::pair<float, float> spans[] = {{-kHalf + 0.3f, -21.2f}, {-17.8f, 1.0f}, {5.0f, 17.8f}, {21.2f, kHalf - 0.3f}};
  for (auto [a, c] : spans) {
    for (float x = a; x < c - 0.1f; x += 3.0f) {
      float x2 = std::min(x + 3.0f, c);
      b.Glass("RailGlass", {(x + x2) * 0.5f, y, z}, {x2 - x - 0.1f, 1.0f, 0.05f}, p.glass);
      b.Detail("RailPost", {x, y, z}, {0.07f, 1.1f, 0.07f}, p.darkMetal);
    }
    b.Detail("RailPost", {c, y, z}, {0.07f, 1.1f, 0.07f}, p.darkMetal);
    b.Detail("Handrail", {(a + c) * 0.5f, kDeckHeight + 1.1f, z}, {c - a, 0.06f, 0.09f}, p.darkMetal);
  }
}

void Plaza(MapBuilder& b, const Palette& p) {
  // Helipad in the south half, with its H.
  b.Detail("Helipad", {0, 0.03f, -17}, {11, 0.02f, 11}, p.helipad, PrimitiveType::Cylinder);
  b.Detail("HelipadRing", {0, 0.025f, -17}, {11.6f, 0.02f, 11.6f}, p.paint, PrimitiveType::Cylinder);
  b.Detail("H", {-1.4f, 0.045f, -17}, {0.6f, 0.02f, 4.0f}, p.paint);
  b.Detail("H", {1.4f, 0.045f, -17}, {0.6f, 0.02f, 4.0f}, p.paint);
  b.Detail("H", {0, 0.045f, -17}, {2.4f, 0.02f, 0.6f}, p.paint);

  // The water tower: legs to dodge between, the tank overhead.
  const Vector3 tower{-5.0f, 0, 6.5f};
  for (float dx : {-1.2f, 1.2f})
    for (float dz : {-1.2f, 1.2f})
      b.Solid("TowerLeg", {tower.x + dx, 1.9f, tower.z + dz}, {0.25f, 3.8f, 0.25f}, p.darkMetal);
  b.Solid("Tank", {tower.x, 5.3f, tower.z}, {3.4f, 3.0f, 3.4f}, p.crate, 0.0f, PrimitiveType::Cylinder);
  b.Detail("TankRoof", {tower.x, 6.9f, tower.z}, {3.6f, 0.9f, 3.6f}, p.darkMetal, PrimitiveType::Sphere);

  AirUnit(b, p, {6.0f, 0, -5.0f}, 0);
  AirUnit(b, p, {-6.5f, 0, -8.0f}, 90);
  AirUnit(b, p, {7.5f, 0, 7.0f}, 0);
  b.CrateStack(p.crate, {-3.5f, 0, -3.5f}, 10);
  b.CrateStack(p.crate, {2.5f, 0, -10.5f}, -15);
  b.CrateStack(p.crate, {-8.0f, 0, -20.0f}, 30);
  b.Crate(p.crate, {7.0f, 0, -21.5f}, 1.2f, 12);
  b.Crate(p.crate, {-1.5f, 0, 2.5f}, 1.0f, 40);
  // Jersey barriers: low cover in the open middle.
  b.Solid("Barrier", {0.0f, 0.45f, -4.5f}, {3.0f, 0.9f, 0.6f}, p.concrete, 5);
  b.Solid("Barrier", {-4.0f, 0.45f, -13.5f}, {3.0f, 0.9f, 0.6f}, p.concrete, 80);
  b.Solid("Barrier", {5.5f, 0.45f, -14.0f}, {3.0f, 0.9f, 0.6f}, p.concrete, -70);
  // A skylight: a glass hood on a low curb.
  b.Solid("SkylightCurb", {4.5f, 0.25f, 1.0f}, {3.2f, 0.5f, 2.2f}, p.plaster);
  b.Glass("Skylight", {4.5f, 0.8f, 1.0f}, {3.0f, 0.6f, 2.0f}, p.glass);
}

void Yard(MapBuilder& b, const Palette& p) {
  // A builders' shed with its door facing the yard.
  const float sx0 = -23.0f, sx1 = -17.0f, sz0 = -23.0f, sz1 = -16.0f, h = 2.8f, t = 0.25f;
  b.WallAlongX("ShedWall", sz0, sx0, sx1, h, t, {}, p.plaster);
  b.WallAlongX("ShedWall", sz1, sx0, sx1, h, t, {}, p.plaster);
  b.WallAlongZ("ShedWall", sx0, sz0, sz1, h, t, {}, p.plaster);
  b.WallAlongZ("ShedWall", sx1, sz0, sz1, h, t, {{-21.0f, -18.5f}}, p.plaster);
  b.Solid("ShedRoof", {(sx0 + sx1) * 0.5f, h + 0.1f, (sz0 + sz1) * 0.5f}, {sx1 - sx0 + 0.6f, 0.2f, sz1 - sz0 + 0.6f},
          p.darkMetal);
  b.Crate(p.crate, {-21.5f, 0, -21.5f}, 1.0f, 0);

  // Scaffolding along the west parapet: poles to weave through and a plank deck overhead.
  for (float z = -10.0f; z <= 2.0f; z += 3.0f)
    for (float x : {-24.2f, -22.2f}) b.Solid("ScaffoldPole", {x, 1.6f, z}, {0.12f, 3.2f, 0.12f}, p.metal);
  b.Solid("ScaffoldPlanks", {-23.2f, 2.2f, -4.0f}, {2.3f, 0.1f, 12.3f}, p.crate);
  b.Detail("ScaffoldBrace", {-22.2f, 1.1f, -4.0f}, {0.06f, 0.06f, 12.0f}, p.metal);

  // Pipes lying on sleepers.
  for (int i = 0; i < 3; ++i) {
    float z = -9.0f + static_cast<float>(i) * 0.85f;
    b.Solid("Pipe", {-15.0f, 0.45f, z}, {0.8f, 4.0f, 0.8f}, p.darkMetal, 0.0f, PrimitiveType::Cylinder, {0, 0, 90});
  }
  b.Solid("Pipe", {-15.0f, 1.15f, -8.6f}, {0.8f, 4.0f, 0.8f}, p.darkMetal, 0.0f, PrimitiveType::Cylinder, {0, 0, 90});
  b.CrateStack(p.crate, {-14.5f, 0, -21.0f}, -20);
  b.CrateStack(p.crate, {-16.0f, 0, 0.5f}, 70);
  b.Solid("Barrier", {-13.5f, 0.45f, -14.0f}, {3.0f, 0.9f, 0.6f}, p.concrete, 90);
  b.Solid("Barrier", {-20.0f, 0.45f, -1.5f}, {3.0f, 0.9f, 0.6f}, p.concrete, 20);
  AirUnit(b, p, {-13.0f, 0, 8.5f}, 90);
}

void GreenhouseArea(MapBuilder& b, const Palette& p) {
  // The greenhouse: glass walls on a metal frame, doors on the plaza side and toward the stair.
  const float x0 = 13.0f, x1 = 23.0f, z0 = -9.0f, z1 = 3.0f, h = 3.0f;
  auto glassWallZ = [&](float x, std::pair<float, float> door) {
    for (float z = z0; z < z1 - 0.01f; z += 2.0f) {
      float za = z, zb = z + 2.0f;
      if (za >= door.first - 0.01f && zb <= door.second + 0.01f) continue;
      b.Glass("GreenhouseGlass", {x, h * 0.5f, (za + zb) * 0.5f}, {0.06f, h, zb - za - 0.08f}, p.glass);
    }
  };
  auto glassWallX = [&](float z, std::pair<float, float> door) {
    for (float x = x0; x < x1 - 0.01f; x += 2.0f) {
      float xa = x, xb = x + 2.0f;
      if (xa >= door.first - 0.01f && xb <= door.second + 0.01f) continue;
      b.Glass("GreenhouseGlass", {(xa + xb) * 0.5f, h * 0.5f, z}, {xb - xa - 0.08f, h, 0.06f}, p.glass);
    }
  };
  glassWallZ(x0, {-5.0f, -1.0f});
  glassWallZ(x1, {100.0f, 100.0f});
  glassWallX(z0, {100.0f, 100.0f});
  glassWallX(z1, {17.0f, 19.0f});
  for (float x = x0; x <= x1 + 0.01f; x += 2.0f)
    for (float z : {z0, z1}) b.Solid("GreenhouseFrame", {x, h * 0.5f, z}, {0.12f, h, 0.12f}, p.darkMetal);
  for (float z = z0 + 2.0f; z <= z1 - 1.99f; z += 2.0f)
    for (float x : {x0, x1}) b.Solid("GreenhouseFrame", {x, h * 0.5f, z}, {0.12f, h, 0.12f}, p.darkMetal);
  b.Detail("GreenhouseBeam", {(x0 + x1) * 0.5f, h, z0}, {x1 - x0, 0.12f, 0.12f}, p.darkMetal);
  b.Detail("GreenhouseBeam", {(x0 + x1) * 0.5f, h, z1}, {x1 - x0, 0.12f, 0.12f}, p.darkMetal);
  b.Glass("GreenhouseRoof", {(x0 + x1) * 0.5f, h + 0.03f, (z0 + z1) * 0.5f}, {x1 - x0, 0.06f, z1 - z0}, p.glass);
  // Plant tables inside, in two rows with an aisle.
  Planter(b, p, {16.0f, 0, -3.0f}, {1.2f, 0.8f, 8.0f});
  Planter(b, p, {20.0f, 0, -3.0f}, {1.2f, 0.8f, 8.0f});

  // Shipping containers in the south: big cover, one stacked.
  b.Solid("Container", {17.5f, 1.3f, -16.0f}, {6.1f, 2.6f, 2.4f}, p.containerRed);
  b.Solid("Container", {17.5f, 3.9f, -16.2f}, {6.1f, 2.6f, 2.4f}, p.containerGreen, 4);
  b.Solid("Container", {21.5f, 1.3f, -21.0f}, {2.4f, 2.6f, 6.1f}, p.containerBlue);
  b.CrateStack(p.crate, {13.0f, 0, -11.0f}, 15);
  Planter(b, p, {12.0f, 0, 9.0f}, {3.0f, 0.7f, 1.0f});
  AirUnit(b, p, {14.0f, 0, -21.5f}, 0);
}

void Deck(MapBuilder& b, const Palette& p) {
  const float y = kDeckHeight;
  // The penthouse: the deck's big block of cover, with a mast and its warning light.
  b.Solid("Penthouse", {0, y + 2.5f, 19.5f}, {12.0f, 5.0f, 7.0f}, p.plaster);
  b.Detail("PenthouseWindows", {0, y + 2.6f, 15.98f}, {10.0f, 2.6f, 0.02f}, p.windowsLit);
  b.Solid("PenthouseCornice", {0, y + 5.15f, 19.5f}, {12.6f, 0.3f, 7.6f}, p.concrete);
  b.Detail("Mast", {3.5f, y + 8.5f, 20.5f}, {0.15f, 6.5f, 0.15f}, p.darkMetal, PrimitiveType::Cylinder);
  b.Detail("MastLight", {3.5f, y + 11.8f, 20.5f}, {0.35f, 0.35f, 0.35f}, p.redLight, PrimitiveType::Sphere)
      ->GetComponent<MeshRenderer>()
      ->shadowCasting = ShadowCastingMode::Off;

  // Solar panels in rows: knee-high cover on the east side.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 2; ++col) {
      Vector3 c{10.0f + static_cast<float>(col) * 4.0f, y + 0.6f, 17.5f + static_cast<float>(row) * 3.0f};
      b.Solid("SolarPanel", c, {3.4f, 0.08f, 1.6f}, p.solar, 0.0f, PrimitiveType::Box, {-25, 0, 0});
      b.Solid("SolarStand", {c.x, y + 0.3f, c.z + 0.3f}, {3.0f, 0.6f, 0.1f}, p.metal);
    }

  // The billboard on the west side: a lit landmark on two posts.
  for (float x : {-19.0f, -11.0f}) b.Solid("BillboardPost", {x, y + 2.5f, 23.5f}, {0.3f, 5.0f, 0.3f}, p.darkMetal);
  b.Solid("Billboard", {-15.0f, y + 5.5f, 23.6f}, {9.0f, 3.0f, 0.25f}, p.billboard);

  Planter(b, p, {-8.5f, y, 14.0f}, {3.0f, 0.7f, 1.0f});
  Planter(b, p, {8.5f, y, 14.0f}, {3.0f, 0.7f, 1.0f});
  b.CrateStack(p.crate, {-20.0f, y, 19.0f}, 5);
  b.CrateStack(p.crate, {-12.0f, y, 16.5f}, -30);
  b.Crate(p.crate, {22.5f, y, 22.5f}, 1.2f, 20);
  b.Solid("Bench", {-4.0f, y + 0.25f, 14.2f}, {2.0f, 0.5f, 0.6f}, p.deckBoards);
  b.Solid("Bench", {9.0f, y + 0.25f, 15.8f}, {2.0f, 0.5f, 0.6f}, p.deckBoards);

  // Lamp posts that warm the deck in the evening light.
  for (float x : {-7.5f, 7.5f}) {
    b.Solid("LampPost", {x, y + 1.6f, 23.8f}, {0.15f, 3.2f, 0.15f}, p.darkMetal, 0.0f, PrimitiveType::Cylinder);
    GameObject* bulb = b.Detail("LampBulb", {x, y + 3.3f, 23.8f}, {0.4f, 0.4f, 0.4f}, p.lamp, PrimitiveType::Sphere);
    bulb->GetComponent<MeshRenderer>()->shadowCasting = ShadowCastingMode::Off;
    auto* light = bulb->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = {1.0f, 0.78f, 0.5f, 1};
    light->intensity = 1.3f;
    light->range = 10.0f;
    light->shadows = LightShadows::None;
  }
}

// The city: towers around the block, lower roofs close by, the street far below.
void Skyline(MapBuilder& b, const Palette& p) {
  Scatter rnd;
  b.Backdrop("Street", {0, -40.0f, 0}, {600, 0.5f, 600}, p.street);
  // Neighbouring roofs just below the parapet, across narrow gaps.
  const float gap = 9.0f;
  for (int side = 0; side < 4; ++side) {
    for (int i = 0; i < 3; ++i) {
      float along = -30.0f + static_cast<float>(i) * 30.0f + rnd.Range(-3, 3);
      float depth = rnd.Range(16, 26), width = rnd.Range(20, 28), top = rnd.Range(-9, -3);
      float across = kHalf + gap + depth * 0.5f;
      Vector3 c = side == 0   ? Vector3{along, 0, across}
                  : side == 1 ? Vector3{along, 0, -across}
                  : side == 2 ? Vector3{across, 0, along}
                              : Vector3{-across, 0, along};
      Vector3 s = side < 2 ? Vector3{width, 0, depth} : Vector3{depth, 0, width};
      s.y = top + 40.0f;
      c.y = (top - 40.0f) * 0.5f;
      b.Backdrop("NeighbourRoof", c, s, p.tower[static_cast<std::size_t>((side * 3 + i) % 6)]);
      // Plant rooms and tanks on the neighbours' roofs, so they read as roofs from up here.
      b.Backdrop("RoofHut", {c.x + rnd.Range(-4, 4), top + 1.5f, c.z + rnd.Range(-4, 4)},
                 {rnd.Range(3, 6), 3.0f, rnd.Range(3, 6)}, p.concrete);
      b.Backdrop("RoofUnit", {c.x + rnd.Range(-7, 7), top + 0.6f, c.z + rnd.Range(-7, 7)}, {2.2f, 1.2f, 1.6f},
                 p.metal);
    }
  }
  // Towers on two rings, taller further out.
  for (int ring = 0; ring < 2; ++ring) {
    int count = ring == 0 ? 14 : 20;
    float radius = ring == 0 ? 80.0f : 125.0f;
    for (int i = 0; i < count; ++i) {
      float a = (static_cast<float>(i) + rnd.Range(-0.3f, 0.3f)) * 6.2831853f / static_cast<float>(count);
      float r = radius + rnd.Range(-10, 10);
      float w = rnd.Range(12, 22), d = rnd.Range(12, 22), top = rnd.Range(5, 25) + static_cast<float>(ring) * 20.0f;
      Vector3 c{std::cos(a) * r, (top - 40.0f) * 0.5f, std::sin(a) * r};
      int look = static_cast<int>(rnd.Next() * 6.0f) % 6;
      b.Backdrop("Tower", c, {w, top + 40.0f, d}, p.tower[static_cast<std::size_t>(look)]);
      if (rnd.Next() < 0.35f)
        b.Backdrop("TowerCrown", {c.x, top + 2.0f, c.z}, {w * 0.5f, 4.0f, d * 0.5f}, p.windowsLit);
    }
  }
}

void Lighting(Engine& e) {
  RenderSettings& s = e.Service<RenderSettings>();
  // Late afternoon: a warm low sun, bluish shade, haze that swallows the far towers.
  s.ambientLight = {0.44f, 0.46f, 0.54f, 1};
  s.skyColor = {0.56f, 0.68f, 0.84f, 1};
  s.fog = true;
  s.fogMode = FogMode::ExponentialSquared;
  s.fogColor = {0.68f, 0.72f, 0.78f, 1};
  s.fogDensity = 0.0085f;
  // The real-time lights hang under "Lights", which the lights setting shows and hides.
  GameObject* lights = e.CreateGameObject("Lights");
  lights->AddComponent<CountLightsInChildren>();
  GameObject* sun = e.CreateGameObject("Sun", &lights->transform);
  sun->transform.SetEulerAngles({42, -38, 0});
  auto* light = sun->AddComponent<Light>();
  light->color = {1.0f, 0.91f, 0.76f, 1};
  light->intensity = 1.15f;
  light->shadows = LightShadows::Soft;
  light->shadowStrength = 0.75f;
  auto* volume = e.CreateGameObject("PostProcess")->AddComponent<PostProcessVolume>();
  volume->bloom.active = true;
  volume->bloom.intensity = 0.35f;
  volume->vignette.active = true;
  volume->vignette.intensity = 0.3f;
  // One probe over the roofs gives the glossy surfaces their reflections, re-rendered on a timer.
  GameObject* probe = e.CreateGameObject("ReflectionProbe");
  probe->transform.SetPosition({0, 3.0f, 0});
  probe->AddComponent<ReflectionProbe>()->size = {70, 30, 70};
  probe->AddComponent<ReflectionProbeController>();
}

void Rounds(Engine& e, SkyCityObjects& out) {
  RoundDesign d;
  d.spawnTime = kSpawnTime;
  d.spawnTimeRandom = kSpawnTimeRandom;
  d.firstRound = kFirstRound;
  d.firstQuota = kFirstQuota;
  d.pen = kZombiePen;
  d.start = SoundSynth::Kept("skycity_round_start", [&] {
    return SoundSynth::Sweep(196.0f, 98.0f, 2.2f, SoundSynth::Wave::Triangle)
        .Mix(SoundSynth::Tone(49.0f, 2.2f, SoundSynth::Wave::Sine, 0.6f))
        .Envelope({0.3f, 0.4f, 0.7f, 0.9f})
        .Normalize(0.7f);
  });
  d.end = SoundSynth::Kept("skycity_round_end", [&] {
    return SoundSynth::Tone(123.5f, 1.0f, SoundSynth::Wave::Triangle)
        .Append(SoundSynth::Tone(92.5f, 1.8f, SoundSynth::Wave::Triangle))
        .Envelope({0.05f, 0.3f, 0.6f, 0.9f})
        .Normalize(0.7f);
  });
  out.spawner = BuildRounds(e, out.rig, d, out.spawnPoints, out.gates, out.zombies);
}

}  // namespace

SkyCityObjects BuildSkyCity(Engine& e) {
  SkyCityObjects out;
  Palette p = MakePalette();
  Lighting(e);
  {
    MapBuilder b(e, out);
    Floors(b, p);
    Perimeter(b, p);
    AreaWalls(b, p);
    WaysUp(b, p);
    DeckRailing(b, p);
    Plaza(b, p);
    Yard(b, p);
    GreenhouseArea(b, p);
    Deck(b, p);
    Skyline(b, p);
  }
  BuildAreas(e, kAreas, out.gates, out.spawnPoints);
  BuildZombiePen(e, kZombiePen);
  e.CreateGameObject("Navigation")->AddComponent<NavMeshBaker>();

  out.rig = BuildPlayer(e, kPlayerStart, kPlayerYaw);
  // The advertising controller the death camera finds; with it the advert revival is on offer.
  e.CreateGameObject("ad")->AddComponent<GoogleAds>();
  out.rig.player->hasAdChance = true;
  Rounds(e, out);
  out.shop = BuildSkyCityShop(e, out);

  // The ritual: rocks in the plaza, the yard and the greenhouse (two: one among the plant tables),
  // the sphere in the open yard, the ritual on the helipad, the gift in the yard's shed. The deck,
  // the dearest door, stays optional. The guard wakes the shop's extra spawner.
  {
    QuestDesign quest;
    quest.rocks = {{{-18.0f, 0, -12.0f}, {19.0f, 0, -11.0f}, {14.3f, 0, -3.0f}, {8.0f, 0, 2.0f}}};
    quest.sphere = {-15.5f, 0, -3.0f};
    quest.guardHalf = 3.0f;
    quest.pedestal = {0, 0, -17.0f};
    quest.slots = {{{-3.0f, 0, -17.0f}, {3.0f, 0, -17.0f}, {0, 0, -20.0f}, {0, 0, -14.0f}}};
    quest.gift = {-20.5f, 0, -18.5f};
    BuildQuest(e, out.rig, quest, out.shop.extraSpawner);
  }
  return out;
}

void RegisterSkyCity(Engine& engine) {
  engine.scenes.Register(kSkyCity, [](Engine& e) { BuildSkyCity(e); });
}

}  // namespace scenes
