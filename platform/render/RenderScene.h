#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/ui/Color.h"

namespace platform {

class Camera;
class Engine;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleBurst;
class PostProcessVolume;
class ReflectionProbe;

/// Counters of the last drawn frame, written by the front end (zero headless).
struct FrameStats {
  /// Frames per second over the last half second.
  float fps = 0.0f;
  /// Milliseconds of CPU per frame spent in our own code (simulation and draw submission).
  float cpuMs = 0.0f;
  /// Draw calls of the frame.
  int drawCalls = 0;
  /// Triangles of the frame.
  long triangles = 0;
  /// Mesh instances drawn across every pass.
  int instances = 0;
};

/// Post-processing strengths after blending every enabled volume by its weight.
struct PostEffects {
  /// Glow strength.
  float bloom = 0.0f;
  /// Brightness where glow starts.
  float bloomThreshold = 1.0f;
  /// Smear strength, 0..1.
  float motionBlur = 0.0f;
  /// Edge darkening, 0..1.
  float vignette = 0.0f;
  /// Colour of the edges.
  Color vignetteColor = Color::black();
  bool Any() const { return bloom > 0.0f || motionBlur > 0.0f || vignette > 0.0f; }
};

/// Everything the front end draws: the active cameras, renderers, lights, lines, probes and volumes.
/// Components add themselves when enabled and leave when disabled, so inactive and template objects
/// never show.
class RenderScene : public Subsystem {
 public:
  /// Made by Engine::Service.
  explicit RenderScene(Engine& engine);

  void Add(Camera* c) { cameras_.push_back(c); }
  void Remove(Camera* c) { Erase(cameras_, c); }
  void Add(MeshRenderer* r) {
    renderers_.push_back(r);
    ++renderersVersion_;
  }
  void Remove(MeshRenderer* r) {
    Erase(renderers_, r);
    ++renderersVersion_;
  }
  /// Changes whenever a renderer joins or leaves the list (a frame plan keeps its placements while
  /// it holds).
  std::uint64_t RenderersVersion() const { return renderersVersion_; }
  void Add(Light* l) { lights_.push_back(l); }
  void Remove(Light* l) { Erase(lights_, l); }
  void Add(LineRenderer* l) { lines_.push_back(l); }
  void Remove(LineRenderer* l) { Erase(lines_, l); }
  void Add(ReflectionProbe* p) { probes_.push_back(p); }
  void Remove(ReflectionProbe* p) { Erase(probes_, p); }
  void Add(PostProcessVolume* v) { volumes_.push_back(v); }
  void Remove(PostProcessVolume* v) { Erase(volumes_, v); }
  void Add(ParticleBurst* p) { particles_.push_back(p); }
  void Remove(ParticleBurst* p) { Erase(particles_, p); }

  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }
  const std::vector<Light*>& Lights() const { return lights_; }
  const std::vector<LineRenderer*>& Lines() const { return lines_; }
  const std::vector<ReflectionProbe*>& Probes() const { return probes_; }
  const std::vector<PostProcessVolume*>& Volumes() const { return volumes_; }
  const std::vector<ParticleBurst*>& Particles() const { return particles_; }

  /// Active cameras in drawing order: by depth, ties in the order they were enabled.
  std::vector<Camera*> CamerasByDepth() const;
  /// The first active camera tagged "MainCamera", or null.
  Camera* MainCamera() const;
  /// The brightest active directional light, or null.
  Light* Sun() const;
  /// Blended post effects for a camera (none when it skips post-processing).
  PostEffects BlendedPostEffects(const Camera& camera) const;

  /// Written by the front end after each drawn frame.
  FrameStats stats;

 private:
  template <class T>
  static void Erase(std::vector<T*>& v, T* x) {
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i] == x) {
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }

  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> renderers_;
  std::uint64_t renderersVersion_ = 0;
  std::vector<Light*> lights_;
  std::vector<LineRenderer*> lines_;
  std::vector<ReflectionProbe*> probes_;
  std::vector<PostProcessVolume*> volumes_;
  std::vector<ParticleBurst*> particles_;
};

}  // namespace platform
