#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/Gl.h"
#include "platform/render/DrawList.h"
#include "platform/render/FramePlan.h"
#include "platform/render/Matrix4x4.h"

namespace platform {
class Camera;
class Engine;
class Light;
class RenderScene;
class RenderSettings;
}  // namespace platform

namespace app {

/// What the last frame cost the GPU side and our own preparation.
struct RenderCounters {
  /// GL draw calls.
  int drawCalls = 0;
  /// Triangles submitted.
  long triangles = 0;
  /// Mesh instances drawn.
  int instances = 0;
  /// CPU milliseconds spent planning the frame: culling, grouping, instance data (our code, not the driver).
  double prepareMs = 0.0;
};

/// A colour (and depth) target; multisampled targets use renderbuffers, others a colour texture.
struct Target {
  /// Framebuffer, colour and depth attachments.
  GLuint fbo = 0, color = 0, depth = 0;
  /// Size in pixels and multisample count.
  int width = 0, height = 0, samples = 0;
};

/// The OpenGL 3.3 core renderer: draws the platform's render scene (cameras by depth, shadowed sun,
/// instanced meshes, lines, post effects) into an output image the window or a screenshot takes.
class GlRenderer {
 public:
  /// Compiles the programs; false with a message when the context cannot run them.
  bool Init(std::string& error);
  /// Releases every GL object (the context must still be current).
  void Shutdown();

  /// Draws every active camera into the output image of width x height pixels.
  void Render(platform::Engine& engine, int width, int height);
  /// Bounds every render target at maxWidth x maxHeight (and at the GPU's own limit), so a huge
  /// window or render scale cannot take unbounded memory.
  void LimitTargets(int maxWidth, int maxHeight);
  /// The largest width and height a render target may have now.
  int TargetLimitWidth() const { return limitW_; }
  int TargetLimitHeight() const { return limitH_; }
  /// Output target after Render (the UI draws into it before Present).
  const Target& Output() const { return output_; }
  /// Copies the output image to the window.
  void Present(int windowWidth, int windowHeight);
  /// The output image as RGBA rows, top row first.
  std::vector<unsigned char> ReadOutput(int& width, int& height);

  const RenderCounters& Counters() const { return counters_; }
  /// Counts a draw call made by a helper (the UI) into this frame's totals.
  void CountDraw(long triangles) {
    counters_.drawCalls++;
    counters_.triangles += triangles;
  }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint32_t version = 0;
    long lastUsed = 0;
  };
  struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint U(const char* name);
  };

  bool Build(Program& p, const char* vs, const char* fs, std::string& error);
  GpuMesh& MeshFor(const platform::Mesh& mesh);
  void UploadInstances(const platform::DrawList& list);
  void DrawBatches(const platform::DrawList& list, bool opaque, bool blended);
  void EvictUnusedMeshes();
  void EnsureTarget(Target& t, int w, int h, int samples, bool depthTexture);
  void RenderShadows();
  void RenderCamera(const platform::RenderSettings& settings, const platform::CameraPass& pass, bool firstCamera);
  void SetLitUniforms(const platform::RenderSettings& settings, const platform::Matrix4x4& viewProjection, platform::Vector3 eye,
                      bool shadows, bool probe, const std::vector<platform::PointLightData>& points);
  void EnsureProbeCube(int resolution);
  void UpdateProbe(platform::Engine& engine, const platform::RenderSettings& settings);
  void RenderProbeFace(platform::Engine& engine, const platform::RenderSettings& settings, int face);

  void RenderBloom(const Target& src, float threshold);
  void FullscreenPass(const Target& to);

  Program lit_, depth_, line_, sky_, post_, bright_, blur_;
  // Bloom's quarter-size targets: the bright part, then blurred across into the other and back.
  Target bloomA_, bloomB_;
  // The reflection probe's cube: captured one face per frame after each render request.
  GLuint probeCube_ = 0, probeFbo_ = 0, probeDepth_ = 0;
  // What the probe sampler reads while the probe's own cube is not to be read: while a face of it is
  // the target (a feedback loop, which WebGL refuses to draw) or before it holds a capture.
  GLuint blankCube_ = 0;
  int probeRes_ = 0;
  int probeFace_ = 6;  // next face to capture; 6 when no capture is under way
  int probeSeen_ = -1;  // render request taken last
  bool probeValid_ = false;
  float probeIntensity_ = 1.0f;
  platform::Vector3 probeCenter_, probeExtent_;
  platform::DrawList probeList_;
  GLuint instanceVbo_ = 0, lineVao_ = 0, lineVbo_ = 0, emptyVao_ = 0;
  std::size_t instanceCapacity_ = 0, lineCapacity_ = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  Target scene_, resolve_, history_, output_, shadow_;
  bool historyValid_ = false;
  platform::FramePlan plan_;
  RenderCounters counters_;
  int gpuMaxSide_ = 4096;
  int limitW_ = 4096, limitH_ = 4096;
  int sceneW_ = 0, sceneH_ = 0;
  long frame_ = 0;
};

}  // namespace app
