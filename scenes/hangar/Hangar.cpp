/*
 * Builds the hangar map from the measurements and prices in HangarDesign.h and registers it as a
 * scene. A Builder lays the static geometry from one shared palette, part by part, and later steps
 * add the spawn areas, navigation, player, shop, doors, rounds and ritual. Those steps pass their
 * results along in a HangarObjects, so they must run in the order BuildHangar gives them: a door
 * needs its gate, the extra spawner needs the doors and the giant, and the ritual needs the extra
 * spawner. Boxes are placed by their centre, which is why half heights and midpoints recur in the
 * coordinates.
 */
#include "scenes/hangar/Hangar.h"

#include <cmath>
#include <string>

#include "flow/GoogleAds.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Text.h"
#include "scenes/common/LevelBuilder.h"
#include "scenes/common/MapRounds.h"
#include "scenes/common/ShopRig.h"
#include "scenes/common/Stations.h"
#include "scenes/hangar/HangarDesign.h"
#include "scenes/skycity/NavMeshBaker.h"
#include "player/Player.h"
#include "shop/puerta.h"
#include "weapons/Aimbot.h"
#include "weapons/Shooter.h"
#include "zombies/Enemy.h"
#include "zombies/SpawnActivator.h"
#include "zombies/Spawneador.h"
#include "zombies/Spawner2.h"

using namespace platform;

namespace scenes {

namespace {

using namespace hangar;

// One set of materials, made once per build and shared by the part builders. Several serve more
// than one prop: container[2] also colours the drums and the tool cart, container[0] the lathe,
// and hazard the handrails and the wheel chock, so changing one recolours them all.
struct Palette {
  MaterialPtr floor, paint, concrete, steel, darkSteel, corrugated, door, hazard, crate, container[3], plane, planeDark,
      glass, wood, lamp, roof, carpet, desk, sky;
};

Palette MakePalette() {
  Palette p;
  p.floor = Material::Make("hangar floor", {0.50f, 0.50f, 0.49f, 1}, TextureKind::Grid, 4.0f);
  p.floor->textureContrast = 0.12f;
  p.paint = Material::Make("floor paint", {0.90f, 0.75f, 0.15f, 1});
  p.concrete = Material::Make("hangar concrete", {0.62f, 0.61f, 0.58f, 1}, TextureKind::Noise, 3.0f);
  p.concrete->textureContrast = 0.18f;
  p.steel = Material::Make("steel", {0.56f, 0.60f, 0.63f, 1}, TextureKind::Stripes, 8.0f);
  p.steel->smoothness = 0.55f;
  p.steel->textureContrast = 0.08f;
  p.darkSteel = Material::Make("dark steel", {0.17f, 0.18f, 0.20f, 1});
  p.darkSteel->smoothness = 0.5f;
  p.corrugated = Material::Make("corrugated wall", {0.42f, 0.50f, 0.55f, 1}, TextureKind::Stripes, 10.0f);
  p.corrugated->textureContrast = 0.25f;
  p.door = Material::Make("hangar door", {0.70f, 0.32f, 0.12f, 1}, TextureKind::Stripes, 3.0f);
  p.door->textureContrast = 0.2f;
  p.hazard = Material::Make("hazard stripes", {0.95f, 0.78f, 0.1f, 1}, TextureKind::Stripes, 1.5f);
  p.hazard->textureContrast = 0.8f;
  p.crate = Material::Make("hangar crate", {0.55f, 0.40f, 0.22f, 1}, TextureKind::Stripes, 6.0f);
  p.crate->textureContrast = 0.18f;
  p.container[0] = Material::Make("container olive", {0.33f, 0.38f, 0.22f, 1}, TextureKind::Stripes, 3.0f);
  p.container[1] = Material::Make("container grey", {0.40f, 0.42f, 0.46f, 1}, TextureKind::Stripes, 3.0f);
  p.container[2] = Material::Make("container red", {0.58f, 0.16f, 0.12f, 1}, TextureKind::Stripes, 3.0f);
  p.plane = Material::Make("plane skin", {0.74f, 0.76f, 0.74f, 1});
  p.plane->smoothness = 0.7f;
  p.planeDark = Material::Make("plane trim", {0.16f, 0.22f, 0.34f, 1});
  p.glass = Material::Make("hangar glass", {0.55f, 0.75f, 0.85f, 0.3f});
  // The colour's alpha of 0.3 needs the transparent blend mode to show the scene behind the pane.
  p.glass->blend = BlendMode::Transparent;
  p.glass->smoothness = 0.95f;
  p.wood = Material::Make("bench wood", {0.50f, 0.36f, 0.22f, 1}, TextureKind::Stripes, 5.0f);
  p.lamp = Material::Make("hangar lamp", {1, 0.95f, 0.8f, 1});
  p.lamp->emission = {1.4f, 1.3f, 1.0f, 1};
  // Unlit keeps the bulb's look independent of the lights around it, so it reads as a source of
  // light even where no other lamp reaches.
  p.lamp->unlit = true;
  p.roof = Material::Make("hangar roof", {0.30f, 0.32f, 0.34f, 1}, TextureKind::Stripes, 6.0f);
  p.carpet = Material::Make("office carpet", {0.25f, 0.28f, 0.36f, 1}, TextureKind::Noise, 3.0f);
  p.desk = Material::Make("desk", {0.78f, 0.76f, 0.70f, 1});
  p.sky = Material::Make("outside", {0.62f, 0.70f, 0.78f, 1});
  return p;
}

// Adds decoration, walls with doorways and lamps to the common level builder. What the parts make
// through Solid is level geometry, while Detail is for pieces that are only to be seen.
class Builder : public LevelBuilder {
 public:
  // Hands out.solids to the base class, so the level's solid pieces end up in the list BuildHangar
  // returns.
  Builder(Engine& e, HangarObjects& out) : LevelBuilder(e, out.solids) {}

  // Goes through Visual instead of Solid and turns shadow casting off, which suits floor paint,
  // trims and glass. Use Solid for a piece that must block the player or a bullet.
  GameObject* Detail(const char* name, Vector3 center, Vector3 size, const MaterialPtr& m,
                     PrimitiveType shape = PrimitiveType::Box, Vector3 euler = {}) {
    GameObject* go = Visual(&level_->transform, name, center, size, m, shape, euler);
    go->GetComponent<MeshRenderer>()->shadowCasting = ShadowCastingMode::Off;
    return go;
  }
  // A wall along z at x from z0 to z1, door-high openings in it and solid above them.
  void WallAlongZ(const char* name, float x, float z0, float z1, float height, float thickness,
                  std::initializer_list<std::pair<float, float>> openings, float openingHeight, const MaterialPtr& m) {
    // The end of the wall built so far. It moves forward with each opening, so openings must be
    // listed by rising z and must not overlap. The hall wall from -15 to 15 with openings -7..-4
    // and 2..5 gives the pieces -15..-7, -4..2 and 5..15.
    float from = z0;
    auto piece = [&](float a, float b) {
      // Skips pieces of 5 cm or less, so an opening that begins or ends at the wall's end leaves
      // no sliver and no box of zero or negative length.
      if (b - a > 0.05f) Solid(name, {x, height * 0.5f, (a + b) * 0.5f}, {thickness, height, b - a}, m);
    };
    for (auto [a, b] : openings) {
      piece(from, a);
      // The lintel fills the wall from the opening's top to the wall's top, so openingHeight must
      // be less than height. For a 12 m wall with 3 m doorways it is 9 m high, centred at 7.5 m.
      Solid(name, {x, (openingHeight + height) * 0.5f, (a + b) * 0.5f}, {thickness, height - openingHeight, b - a}, m);
      from = b;
    }
    piece(from, z1);
  }
  // The length is x1 - x0, so x0 must be the smaller. A base above 0 lifts the wall's foot off the
  // floor.
  void WallAlongX(const char* name, float z, float x0, float x1, float height, float thickness, const MaterialPtr& m,
                  float base = 0.0f) {
    Solid(name, {(x0 + x1) * 0.5f, base + height * 0.5f, z}, {x1 - x0, height, thickness}, m);
  }
  void Lamp(Vector3 at, float range, float intensity) {
    // Made without a material, as the next line sets lampMaterial. That member must therefore be
    // filled in before the first lamp is hung.
    GameObject* bulb = Detail("Lamp", at, {0.9f, 0.12f, 0.4f}, nullptr);
    bulb->GetComponent<MeshRenderer>()->material = lampMaterial;
    auto* light = bulb->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = {1.0f, 0.93f, 0.8f, 1};
    light->intensity = intensity;
    light->range = range;
    // The map hangs fifteen of these lamps, nine of them under the hall roof. Shadows are left to
    // the sun that Lighting creates.
    light->shadows = LightShadows::None;
  }
  MaterialPtr lampMaterial;
};

// Builds the floor, walls, roof and hangar door of the hall and its side rooms. The doorway spans
// in the hall walls, -7..-4 and 2..5, are written out here and must match the side doors in
// kDoorPairs, which are centred at z -5.5 and 3.5 and 3 m wide.
void Shell(Builder& b, const Palette& p) {
  const float t = 0.4f;
  // The slab is 1 m thick with its centre at -0.5, so its top is the floor at y 0. At 69 m wide it
  // carries the side rooms as well as the hall.
  b.Solid("FloorSlab", {0, -0.5f, 0}, {2 * kRoomFarX + 1, 1.0f, 2 * kHallHalfZ + 1}, p.concrete);
  // Floor layers are stacked by small steps to keep their top faces from flickering into each
  // other: the slab ends at 0, this sheet at 0.02 and the painted lines at 0.035.
  b.Detail("HallFloor", {0, 0.01f, 0}, {2 * kHallHalfX - 0.4f, 0.02f, 2 * kHallHalfZ - 0.4f}, p.floor);
  // Yellow lanes: the taxi line toward the hangar door and the parking box.
  b.Detail("TaxiLine", {-9.0f, 0.025f, 7.0f}, {0.3f, 0.02f, 15.0f}, p.paint);
  b.Detail("ParkingLine", {-9.0f, 0.025f, -1.5f}, {17.0f, 0.02f, 0.3f}, p.paint);
  // The south wall runs behind the hall and both side rooms.
  b.WallAlongX("SouthWall", -kHallHalfZ, -kRoomFarX, kRoomFarX, kHallHeight, t, p.corrugated);
  // Hall side walls with two doorways each (3 m high) into the side rooms.
  for (float x : {-kHallHalfX, kHallHalfX})
    b.WallAlongZ("HallWall", x, -kHallHalfZ, kHallHalfZ, kHallHeight, t, {{-7.0f, -4.0f}, {2.0f, 5.0f}}, 3.0f,
                 p.corrugated);
  // Side rooms: far wall, north wall, ceiling.
  for (float s : {-1.0f, 1.0f}) {
    // The room runs from z -15 to 7, so the wall is centred at (7 - 15) / 2 = -4 and is 7 + 15 =
    // 22 m long. The ceiling below uses the same sums.
    b.Solid("RoomWall", {s * kRoomFarX, kRoomHeight * 0.5f, (kRoomNorthZ - kHallHalfZ) * 0.5f},
            {t, kRoomHeight, kRoomNorthZ + kHallHalfZ}, p.concrete);
    // The two choices keep the smaller x first on both sides, as WallAlongX needs: -34..-20 in the
    // west and 20..34 in the east.
    b.WallAlongX("RoomWall", kRoomNorthZ, s > 0 ? kHallHalfX : -kRoomFarX, s > 0 ? kRoomFarX : -kHallHalfX, kRoomHeight,
                 t, p.concrete);
    b.Solid("RoomCeiling",
            {s * (kHallHalfX + kRoomFarX) * 0.5f, kRoomHeight + 0.15f, (kRoomNorthZ - kHallHalfZ) * 0.5f},
            {kRoomFarX - kHallHalfX, 0.3f, kRoomNorthZ + kHallHalfZ}, p.roof);
  }
  // The hangar door: four tall leaves in a steel frame, hazard stripes at the foot.
  for (int i = 0; i < 4; ++i) {
    // Leaf centres fall at -15, -5, 5 and 15. Each leaf is 9.9 m wide on a 10 m step, which leaves
    // a 10 cm seam between neighbours. The leaves end at 11 m, where the header takes over up to
    // the roof at 12 m.
    const float x = -15.0f + 10.0f * static_cast<float>(i);
    b.Solid("HangarDoor", {x, 5.5f, kHallHalfZ}, {9.9f, 11.0f, 0.5f}, p.door);
    b.Detail("HangarDoorRib", {x, 5.5f, kHallHalfZ - 0.3f}, {0.25f, 11.0f, 0.1f}, p.darkSteel);
  }
  b.Solid("HangarDoorHeader", {0, 11.5f, kHallHalfZ}, {2 * kHallHalfX, 1.0f, 0.6f}, p.darkSteel);
  b.Detail("HangarDoorStripes", {0, 0.35f, kHallHalfZ - 0.3f}, {2 * kHallHalfX - 0.4f, 0.7f, 0.05f}, p.hazard);
  // The roof on trusses, with skylight strips between the panels.
  for (int i = 0; i < 4; ++i) {
    // Panels 6 m long on an 8 m step leave 2 m gaps. The first panel covers z -15..-9 and the next
    // -7..-1, and the skylight at z + 4 = -8 fills the gap between them.
    const float z = -12.0f + 8.0f * static_cast<float>(i);
    b.Solid("RoofPanel", {0, kHallHeight + 0.15f, z}, {2 * kHallHalfX + 0.8f, 0.3f, 6.0f}, p.roof);
    b.Detail("Skylight", {0, kHallHeight + 0.15f, z + 4.0f}, {2 * kHallHalfX, 0.05f, 2.0f}, p.glass);
  }
  // The bound lies a little past 16 so that the fifth truss, at x 16, is included.
  for (float x = -16.0f; x <= 16.1f; x += 8.0f)
    b.Detail("Truss", {x, kHallHeight - 0.6f, 0}, {0.3f, 0.9f, 2 * kHallHalfZ}, p.darkSteel);
  // Three rows at z -6, 2 and 10. The bulbs hang at 10.7 m, just under the trusses, whose lower
  // edge is at 10.95 m.
  for (int i = 0; i < 3; ++i)
    for (float x : {-10.0f, 0.0f, 10.0f})
      b.Lamp({x, kHallHeight - 1.3f, -6.0f + 8.0f * static_cast<float>(i)}, 18.0f, 1.1f);
  // Outside the door, only seen above the side rooms: a pale sky band.
  b.Detail("Outside", {0, 20.0f, 40.0f}, {200, 40, 1}, p.sky);
}

// Builds the upper floor, its pillars, the railing and both stairs. The stair openings must keep
// in step with the mezzanine doors of kDoorPairs, which stand just behind them.
void Mezzanine(Builder& b, const Palette& p) {
  // kMezzanineFront is negative, so adding kHallHalfZ gives the distance to the south wall: -10 +
  // 15 = 5 m.
  const float y = kMezzanineHeight, depth = kMezzanineFront + kHallHalfZ;
  // The slab's centre lies half its thickness below y, so one walks at exactly kMezzanineHeight
  // and the pillars end at its underside, 3.7 m up.
  b.Solid("Mezzanine", {0, y - 0.15f, (kMezzanineFront - kHallHalfZ) * 0.5f}, {2 * kHallHalfX - 0.4f, 0.3f, depth},
          p.steel);
  for (float x : {-18.0f, -6.0f, 6.0f, 18.0f})
    b.Solid("MezzaninePillar", {x, (y - 0.3f) * 0.5f, kMezzanineFront - 0.25f}, {0.35f, y - 0.3f, 0.35f}, p.darkSteel);
  // The railing along the front, open where the stairs come up.
  const float open = kStairWidth * 0.5f + 0.2f;
  // With open at 1.4 m the spans are -19.8..-13.4, -10.6..10.6 and 13.4..19.8. Each gap is 2.8 m
  // wide, the 2.4 m stair plus 0.2 m on either side.
  const std::pair<float, float> spans[] = {
      {-kHallHalfX + 0.2f, -kStairX - open}, {-kStairX + open, kStairX - open}, {kStairX + open, kHallHalfX - 0.2f}};
  for (auto [a, c] : spans) {
    b.Solid("Railing", {(a + c) * 0.5f, y + 0.55f, kMezzanineFront + 0.05f}, {c - a, 1.1f, 0.08f}, p.steel);
    b.Detail("Handrail", {(a + c) * 0.5f, y + 1.12f, kMezzanineFront + 0.05f}, {c - a, 0.08f, 0.12f}, p.hazard);
  }
  // Stairs from the hall floor up to the mezzanine's front, with rails on both sides.
  const int steps = 20;
  // Gives steps 0.2 m high and 0.4 m deep. Fewer steps make each one higher, which matters to
  // whatever has to climb them.
  const float rise = kMezzanineHeight / steps, tread = (kStairFoot - kMezzanineFront) / steps;
  for (float sx : {-kStairX, kStairX}) {
    for (int i = 1; i <= steps; ++i) {
      // Each step is a block from the floor to its own top that reaches back to the mezzanine's
      // front, so the blocks overlap and leave no hollow underneath. Step 1 covers z -10..-2 and
      // is 0.2 m high; step 20 covers -10..-9.6 and reaches 4 m.
      const float z1 = kMezzanineFront + static_cast<float>(steps + 1 - i) * tread;
      const float top = rise * static_cast<float>(i);
      b.Solid("Stair", {sx, top * 0.5f, (kMezzanineFront + z1) * 0.5f}, {kStairWidth, top, z1 - kMezzanineFront},
              i % 2 ? p.steel : p.darkSteel);
    }
    // The rails are upright slabs, not sloped ones: they stand on the floor, rise 1 m above the
    // mezzanine and close off the stair's sides along its whole run.
    for (float side : {-1.0f, 1.0f})
      b.Solid("StairRail",
              {sx + side * (kStairWidth * 0.5f + 0.05f), y * 0.5f + 0.5f, (kStairFoot + kMezzanineFront) * 0.5f},
              {0.1f, y + 1.0f, kStairFoot - kMezzanineFront}, p.steel);
  }
  // Storage up here: crates hiding the gift's corner, and shelving.
  b.Crate(p.crate, {14.0f, y, -12.3f}, 1.1f, 10);
  b.Crate(p.crate, {16.8f, y, -11.4f}, 1.0f, -15);
  b.CrateStack(p.crate, {-17.5f, y, -11.2f}, 5);
  b.Solid("Shelf", {-9.5f, y + 1.1f, -14.5f}, {4.0f, 2.2f, 0.6f}, p.darkSteel);
  for (float x : {-8.0f, 8.0f}) b.Lamp({x, y + 3.2f, -12.5f}, 9.0f, 0.9f);
}

// The plane parked in the hall: fuselage, wings under which one walks, the tail toward the door.
void Plane(Builder& b, const Palette& p) {
  const float x = -9.0f;
  b.Solid("Fuselage", {x, 2.5f, 5.0f}, {2.4f, 2.4f, 11.0f}, p.plane);
  b.Detail("FuselageRound", {x, 3.7f, 5.0f}, {2.3f, 0.6f, 10.8f}, p.plane, PrimitiveType::Cylinder, {90, 0, 0});
  b.Solid("Nose", {x, 2.5f, -0.9f}, {2.2f, 2.2f, 1.6f}, p.planeDark, 0.0f, PrimitiveType::Sphere);
  b.Detail("Cockpit", {x, 3.5f, 0.3f}, {1.8f, 0.8f, 1.6f}, p.glass);
  // The underside is at about 2.43 m, which is the headroom for walking beneath. Lowering the wing
  // or thickening it takes from that height.
  b.Solid("Wing", {x, 2.55f, 5.5f}, {16.0f, 0.25f, 3.0f}, p.plane);
  for (float dx : {-4.0f, 4.0f}) {
    b.Solid("Engine", {x + dx, 3.2f, 5.0f}, {1.1f, 1.1f, 2.6f}, p.planeDark);
    b.Detail("Propeller", {x + dx, 3.2f, 3.6f}, {2.6f, 0.2f, 0.06f}, p.darkSteel, PrimitiveType::Box, {0, 0, 30});
  }
  b.Solid("Tail", {x, 5.0f, 10.2f}, {0.25f, 2.8f, 1.8f}, p.planeDark);
  b.Solid("Tailplane", {x, 3.8f, 10.2f}, {6.0f, 0.2f, 1.4f}, p.plane);
  // The struts are 1.3 m high. The front one thereby meets the fuselage's underside at 2.5 - 1.2 =
  // 1.3 m.
  for (Vector3 g : {Vector3{x, 0.65f, 0.2f}, Vector3{x - 2.0f, 0.65f, 5.5f}, Vector3{x + 2.0f, 0.65f, 5.5f}})
    b.Solid("Gear", g, {0.35f, 1.3f, 0.35f}, p.darkSteel);
  b.Solid("Chock", {x + 2.0f, 0.15f, 6.2f}, {0.5f, 0.3f, 0.3f}, p.hazard);
}

void HallCover(Builder& b, const Palette& p) {
  b.Solid("Container", {16.0f, 1.3f, 5.0f}, {2.4f, 2.6f, 6.1f}, p.container[0]);
  // Rests on the container below: 2.6 m plus half its own height puts the centre at 3.9 m. The
  // small shift and the turn of 3 keep the stack from looking like one block.
  b.Solid("Container", {16.0f, 3.9f, 5.2f}, {2.4f, 2.6f, 6.1f}, p.container[1], 3);
  // Crates and stacks are given the height of the floor they stand on, 0 here and kMezzanineHeight
  // upstairs, whereas Solid takes the centre of the box.
  b.CrateStack(p.crate, {13.0f, 0, -4.5f}, 12);
  b.CrateStack(p.crate, {-17.5f, 0, -12.0f}, -8);
  b.CrateStack(p.crate, {2.0f, 0, 12.0f}, 20);
  b.Crate(p.crate, {-3.0f, 0, 3.0f}, 1.1f, 35);
  b.Crate(p.crate, {4.5f, 0, -1.5f}, 1.0f, -10);
  // Fuel drums and a tool cart: low cover in the open.
  for (Vector3 d : {Vector3{-16.0f, 0, 1.0f}, Vector3{-16.8f, 0, 1.7f}, Vector3{-15.9f, 0, 2.2f}})
    b.Solid("Drum", {d.x, 0.45f, d.z}, {0.6f, 0.9f, 0.6f}, p.container[2], 0.0f, PrimitiveType::Cylinder);
  b.Solid("ToolCart", {1.5f, 0.5f, 6.0f}, {1.6f, 1.0f, 0.8f}, p.container[2], 15);
}

// Furnishes the west room. The positions are plain numbers, so anything moved must be checked by
// hand against HangarDesign.h, which puts spawn points, a wall gun, a perk machine, a ritual rock
// and the sphere in this room.
void Workshop(Builder& b, const Palette& p) {
  // The 14 x 22 m room less 0.2 m on each side, half a wall's thickness, so the sheet ends at the
  // wall faces.
  b.Detail("WorkshopFloor", {-27.0f, 0.01f, -4.0f}, {13.6f, 0.02f, 21.6f}, p.concrete);
  b.Solid("Workbench", {-26.0f, 0.45f, -1.0f}, {4.0f, 0.9f, 1.0f}, p.wood);
  b.Solid("Workbench", {-26.0f, 0.45f, 2.5f}, {4.0f, 0.9f, 1.0f}, p.wood);
  b.Solid("Lathe", {-22.5f, 0.6f, -1.0f}, {1.2f, 1.2f, 0.8f}, p.container[0]);
  b.Solid("EngineStand", {-30.5f, 0.7f, -1.0f}, {1.4f, 1.4f, 1.4f}, p.darkSteel);
  b.Detail("EngineBlock", {-30.5f, 1.7f, -1.0f}, {1.2f, 0.7f, 1.2f}, p.planeDark, PrimitiveType::Cylinder, {0, 0, 90});
  b.CrateStack(p.crate, {-24.5f, 0, -13.5f}, 0);
  for (float z : {-5.0f, 2.0f}) b.Lamp({-27.0f, kRoomHeight - 0.3f, z}, 11.0f, 1.0f);
}

// Furnishes the east room. The five glass panels stand at z -6.5 and cover x 21.05 to 30.95. The
// way round to the manager's office is the gap between the last panel and the east wall, so it has
// to stay open.
void Offices(Builder& b, const Palette& p) {
  b.Detail("OfficeCarpet", {27.0f, 0.01f, -4.0f}, {13.6f, 0.02f, 21.6f}, p.carpet);
  for (float x : {24.5f, 29.0f})
    for (float z : {-1.5f, 2.5f}) {
      b.Solid("Desk", {x, 0.38f, z}, {1.8f, 0.75f, 0.9f}, p.desk);
      b.Detail("Monitor", {x, 0.98f, z + 0.2f}, {0.6f, 0.4f, 0.05f}, p.darkSteel);
    }
  // A glass partition splits off the manager's office in the south.
  for (float x = 21.0f; x < 30.9f; x += 2.0f)
    b.Glass("Partition", {x + 1.0f, 1.2f, -6.5f}, {1.9f, 2.4f, 0.06f}, p.glass);
  b.Solid("FilingCabinet", {33.3f, 0.7f, -3.5f}, {0.8f, 1.4f, 0.6f}, p.steel);
  b.Solid("FilingCabinet", {33.3f, 0.7f, -4.4f}, {0.8f, 1.4f, 0.6f}, p.steel);
  b.Solid("ManagerDesk", {28.0f, 0.38f, -11.0f}, {2.4f, 0.75f, 1.0f}, p.wood);
  for (float z : {-10.0f, 1.0f}) b.Lamp({27.0f, kRoomHeight - 0.3f, z}, 11.0f, 1.0f);
}

// The stations at the spots kept for them.
StationsLayout ShopLayout() {
  StationsLayout l;
  // A board hangs on the wall behind its floor spot.
  auto board = [](const WallGunDesign& gun, const Spot& spot) {
    // A spot faces along (sin yaw, cos yaw), so subtracting that direction steps back toward the
    // wall. The MP5's spot at x -19.4 with yaw 90 puts its board at x -19.75, just in front of the
    // wall face at -19.8.
    const float rad = spot.yaw * Mathf::Deg2Rad;
    // Works on a copy because the design table is constant and leaves position and yaw blank;
    // those two come from the spot.
    WallGunDesign d = gun;
    d.board = spot.at + Vector3{-std::sin(rad) * kBoardInset, kBoardHeight, -std::cos(rad) * kBoardInset};
    d.yaw = spot.yaw;
    return d;
  };
  // Guns and spots are matched by index. The first two become wall boards and the third goes to
  // the keyboard board, so reordering either table changes which gun hangs where.
  l.walls = {board(kWallGuns[0], kShop.wallWeapons[0]), board(kWallGuns[1], kShop.wallWeapons[1])};
  l.keyboard = board(kWallGuns[2], kShop.wallWeapons[2]);
  l.boxCost = kBoxCost;
  l.boxAt = kShop.weaponBox.at;
  l.boxYaw = kShop.weaponBox.yaw;
  l.boxGuns = kBoxGuns;
  l.upgradeAt = kShop.upgradeStation.at;
  l.upgradeYaw = kShop.upgradeStation.yaw;
  // Prices and machine positions are also joined by index, so kPerkPrices and kShop.perkMachines
  // must keep the same order. Both tables hold four entries, and l.perks must not be longer than
  // that.
  for (std::size_t i = 0; i < l.perks.size(); ++i)
    l.perks[i] = {kPerkPrices[i].name, kPerkPrices[i].drink, kPerkPrices[i].cost, kShop.perkMachines[i].at,
                  kShop.perkMachines[i].yaw};
  l.grenadeCost = kGrenadeCost;
  l.grenadeAt = kShop.grenadeStation.at;
  l.grenadeYaw = kShop.grenadeStation.yaw;
  return l;
}

// The doors for sale, pair by pair; each area's gate waits for its pair.
void Doors(Engine& e, HangarObjects& out) {
  const AudioClipPtr sound = DoorSound();
  for (const DoorPairDesign& pair : kDoorPairs) {
    puerta* a = MakeSaleDoor(e, out.rig, pair.doors[0], pair.costo, sound);
    puerta* b = MakeSaleDoor(e, out.rig, pair.doors[1], pair.costo, sound);
    // Each door points to its partner, so whichever of the two is bought can find the other, as
    // one payment is meant to open both.
    a->doorReference = b;
    b->doorReference = a;
    // Keeps the pairs together in kDoorPairs order. BuildHangar counts on this when it takes doors
    // 0 and 1 as the workshop's pair.
    out.doors.push_back(a);
    out.doors.push_back(b);
    // One door of the pair is enough for the gate, since the two open together. The area number
    // indexes out.gates, so BuildAreas must have filled that list in kAreas order. No pair leads
    // to area 0, so the hall's gate gets no door here.
    out.gates[static_cast<std::size_t>(pair.area)]->puerta = a;
  }
}

// Sets the engine's shared render settings, then creates the sun and the post-processing volume as
// objects of the scene.
void Lighting(Engine& e) {
  RenderSettings& s = e.Service<RenderSettings>();
  // Indoors: a cool fill, the sun through the skylights, lamps under the roof.
  s.ambientLight = {0.42f, 0.44f, 0.48f, 1};
  s.skyColor = {0.55f, 0.62f, 0.70f, 1};
  s.fog = true;
  s.fogMode = FogMode::ExponentialSquared;
  s.fogColor = {0.40f, 0.42f, 0.45f, 1};
  // With the usual squared falloff, exp(-(density * distance)^2), a view of 40 m loses about 6 %
  // to fog: 0.006 * 40 = 0.24, squared 0.058. Doubling the density roughly quadruples the effect
  // at such distances.
  s.fogDensity = 0.006f;
  GameObject* sun = e.CreateGameObject("Sun");
  sun->transform.SetEulerAngles({62, 25, 0});
  auto* light = sun->AddComponent<Light>();
  light->color = {1.0f, 0.95f, 0.85f, 1};
  light->intensity = 0.9f;
  light->shadows = LightShadows::Soft;
  light->shadowStrength = 0.6f;
  auto* volume = e.CreateGameObject("PostProcess")->AddComponent<PostProcessVolume>();
  volume->bloom.active = true;
  volume->bloom.intensity = 0.3f;
  volume->vignette.active = true;
  volume->vignette.intensity = 0.3f;
}

// Makes the extra spawner's points, numbered from 1. Their order in kExtraSpawns carries meaning,
// as the second serves while the workshop's doors are both unbought, and BuildHangar hands them on
// in the same order.
void ExtraSpawnPoints(Engine& e, HangarObjects& out) {
  GameObject* extra = e.CreateGameObject("ExtraSpawnPoints");
  int n = 1;
  for (Vector3 at : kExtraSpawns)
    out.extraSpawnPoints.push_back(MakeSpawnPoint(e, &extra->transform, "ExtraSpawnPoint_" + std::to_string(n++), at));
}

void Rounds(Engine& e, HangarObjects& out) {
  RoundDesign d;
  d.spawnTime = kSpawnTime;
  d.spawnTimeRandom = kSpawnTimeRandom;
  d.firstRound = kFirstRound;
  d.firstQuota = kFirstQuota;
  d.pen = kZombiePen;
  // A hangar's klaxon for the start, a falling horn for the end.
  d.start = SoundSynth::Kept("hangar_round_start", [&] {
    // Three tones, high, low, high, of 0.6, 0.6 and 0.9 s make 2.1 s in all. They are joined
    // before filtering and shaping, so the envelope fades the whole call and not each tone.
    return SoundSynth::Tone(311.1f, 0.6f, SoundSynth::Wave::Square, 0.5f)
        .Append(SoundSynth::Tone(233.1f, 0.6f, SoundSynth::Wave::Square, 0.5f))
        .Append(SoundSynth::Tone(311.1f, 0.9f, SoundSynth::Wave::Square, 0.5f))
        .LowPass(1500.0f)
        .Envelope({0.02f, 0.2f, 0.8f, 0.5f})
        .Normalize(0.6f);
  });
  d.end = SoundSynth::Kept("hangar_round_end", [&] {
    // The pitch halves from 220 to 110 Hz over two seconds, a fall of one octave.
    return SoundSynth::Sweep(220.0f, 110.0f, 2.0f, SoundSynth::Wave::Saw)
        .LowPass(800.0f)
        .Envelope({0.05f, 0.4f, 0.6f, 1.0f})
        .Normalize(0.6f);
  });
  // Needs the player's rig, the spawn points and the gates to exist already. It also receives
  // out.zombies, from which BuildHangar afterwards takes the giant.
  out.spawner = BuildRounds(e, out.rig, d, out.spawnPoints, out.gates, out.zombies);
}

}  // namespace

// Runs the build steps in the order they depend on each other. The result holds plain pointers to
// what was built and does not keep the scene alive, so a caller may drop it, as RegisterHangar
// does.
HangarObjects BuildHangar(Engine& e) {
  HangarObjects out;
  Palette p = MakePalette();
  Lighting(e);
  {
    Builder b(e, out);
    // Must come before Shell, which hangs the first lamps.
    b.lampMaterial = p.lamp;
    Shell(b, p);
    Mezzanine(b, p);
    Plane(b, p);
    HallCover(b, p);
    Workshop(b, p);
    Offices(b, p);
  }
  // Fills the gates and spawn points that Doors and Rounds read below.
  BuildAreas(e, kAreas, out.gates, out.spawnPoints);
  ExtraSpawnPoints(e, out);
  BuildZombiePen(e, kZombiePen);
  // Comes after the static geometry, so the level's pieces are already in the scene when the baker
  // is added.
  e.CreateGameObject("Navigation")->AddComponent<NavMeshBaker>();
  // The shop, the doors, the rounds and the ritual below all take this rig, so the player has to
  // be built before them.
  out.rig = BuildPlayer(e, kPlayerStart, kPlayerYaw);
  // The advertising controller the death camera finds; with it the advert revival is on offer.
  e.CreateGameObject("ad")->AddComponent<GoogleAds>();
  out.rig.player->hasAdChance = true;
  ShopStations shop = BeginShop(e, out.rig);
  Doors(e, out);
  BuildStations(e, out.rig, ShopLayout(), shop);
  // Stored after BuildStations, so the result holds the stations as they stand once that call is
  // done.
  out.shop = shop;
  Rounds(e, out);
  // The extra spawner: a giant from the hall's far corners once the guard wakes.
  {
    auto* s2 = e.CreateGameObject("Spawner2")->AddComponent<Spawner2>();
    // The giant's template may be null, in which case the spawner's enemy is left as it was
    // constructed.
    if (out.zombies.giant) s2->enemy = out.zombies.giant->gameObject;
    for (GameObject* point : out.extraSpawnPoints) s2->spawnPoint.emplace_back(point);
    // The workshop's pair decides where it comes in.
    s2->puerta = {Ref<puerta>(out.doors[0]), Ref<puerta>(out.doors[1])};
    out.extraSpawner = s2;
  }
  // Takes the extra spawner, which the ritual's guard starts, so this step has to follow the block
  // above.
  out.quest = BuildQuest(e, out.rig, kQuest, out.extraSpawner);
  return out;
}

// Registers a callback under the scene's name. The map is built when that callback runs, in the
// engine passed to it, and not at registration.
void RegisterHangar(Engine& engine) {
  engine.scenes.Register(kHangar, [](Engine& e) { BuildHangar(e); });
}

}  // namespace scenes
