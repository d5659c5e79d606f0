#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/UninitialisedAllocator.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Matrix4x4.h"
#include "platform/ui/Color.h"

namespace platform {

class Mesh;
class RenderScene;

/// Which pass a draw list feeds.
enum class DrawPass : std::uint8_t { Color, Shadow };

/// Per-instance data uploaded as-is to the GPU (28 floats).
struct InstanceData {
  /// Object-to-world matrix, column-major.
  float model[16];
  /// Base colour.
  float color[4];
  /// Emission rgb; w holds the flags below.
  float emission[4];
  /// Texture kind, cells per metre, contrast, smoothness.
  float params[4];

  /// Flag: ignores lighting.
  static constexpr float kUnlit = 1.0f;
  /// Flag: takes no shadows.
  static constexpr float kNoShadowReceive = 2.0f;
};

/// A run of instances of one mesh drawn with one call.
struct DrawBatch {
  /// Mesh every instance of the batch draws.
  const Mesh* mesh = nullptr;
  /// How the batch blends.
  BlendMode blend = BlendMode::Opaque;
  /// Instances with a mirroring (negative) scale: their triangles wind the other way on screen.
  bool mirrored = false;
  /// First instance in DrawList::instances.
  std::uint32_t first = 0;
  /// Number of instances.
  std::uint32_t count = 0;
};

/// One camera-facing line quad corner: position and colour.
struct LineVertex {
  /// World position.
  float position[3];
  /// Colour with alpha.
  float color[4];
};

class MeshRenderer;

/// A renderer as every draw list of a frame sees it: its world matrix, bounding sphere and instance
/// values, worked out once per frame (PlacedScene::Place) and shared by the shadow pass and each
/// camera.
struct PlacedRenderer {
  const MeshRenderer* renderer = nullptr;
  const Mesh* mesh = nullptr;
  BlendMode blend = BlendMode::Opaque;
  /// Layer bit of the renderer's object.
  unsigned layerMask = 0;
  /// World bounding sphere.
  Vector3 centre;
  float radius = 0.0f;
  bool mirrored = false;
  /// The instance as uploaded (matrix, colours, flags).
  InstanceData instance;
  /// The transform's version the placement was worked out at.
  std::uint32_t version = 0;
};

/// Every renderer of a scene that has something to draw, placed for the frame in scene order, with
/// what each draw list of the frame reads from them laid out once: the bounds and layers side by
/// side, for culling four spheres at a time, and each pass's drawing order (its renderers grouped by
/// draw key, scene order inside a group), kept while no renderer's key changes.
class PlacedScene {
 public:
  /// Places the scene's renderers for this frame; while the scene's renderer list holds, those whose
  /// transform and mesh did not change keep their matrices and bounds from the last call.
  void Place(const RenderScene& scene);
  /// The placements, in scene order.
  const std::vector<PlacedRenderer>& Renderers() const { return placed_; }

 private:
  friend class DrawList;
  // One pass's renderers in drawing order: runs of one key each, in key order.
  struct Run {
    std::uint64_t key;
    std::uint32_t first, count;
  };
  struct PassOrder {
    std::vector<std::uint64_t> keys;  // per renderer, kNotDrawn outside the pass
    std::vector<std::uint32_t> order;
    std::vector<Run> runs;
  };
  static constexpr std::uint64_t kNotDrawn = ~std::uint64_t{0};
  void Order(PassOrder& o, const std::vector<std::uint64_t>& keys);

  std::vector<PlacedRenderer> placed_;
  const RenderScene* scene_ = nullptr;
  std::uint64_t version_ = 0;
  // Bounds and layer bits side by side, padded with empty spheres to whole blocks of four.
  std::vector<float> x_, y_, z_, radius_;
  std::vector<std::uint32_t> layers_;
  PassOrder passes_[2];
  std::vector<std::uint64_t> colorKeys_, shadowKeys_;
};

/// The instanced draws of one pass: renderers that pass the layer mask and the view volume, grouped
/// by mesh so that every copy of a shape costs one draw call. Opaque batches come first, then
/// decals, transparent and additive ones. Reused frame to frame without reallocating.
class DrawList {
 public:
  /// Instance data of every batch, batch after batch.
  std::vector<InstanceData, UninitialisedAllocator<InstanceData>> instances;
  /// The draw calls, in drawing order.
  std::vector<DrawBatch> batches;
  /// Triangles the batches draw.
  long triangles = 0;

  /// Empties the list (keeping its storage).
  void Clear() {
    instances.clear();
    batches.clear();
    triangles = 0;
  }
  /// Rebuilds the list from the scene's active renderers; see-through instances are ordered far to
  /// near from the eye inside their batch so overlapping panes blend right.
  void Build(const RenderScene& scene, const Frustum& view, unsigned cullingMask, DrawPass pass,
             Vector3 eye = Vector3{});
  /// The same from renderers already placed for the frame.
  void Build(const PlacedScene& placed, const Frustum& view, unsigned cullingMask, DrawPass pass,
             Vector3 eye = Vector3{});

 private:
  std::vector<std::uint32_t> visible_, chosen_;
  std::vector<std::pair<float, std::uint32_t>> byDepth_;
  PlacedScene placed_;
};

/// Camera-facing quads (two triangles, six corners each) for every active line on the masked layers.
void BuildLineQuads(const RenderScene& scene, Vector3 eye, unsigned cullingMask, std::vector<LineVertex>& out);
/// Appends a camera-facing square for every living particle on the masked layers; right and up are
/// the camera's axes.
void AppendParticleQuads(const RenderScene& scene, Vector3 right, Vector3 up, unsigned cullingMask,
                         std::vector<LineVertex>& out);

}  // namespace platform
