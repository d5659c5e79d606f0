/*
 * Answers the front end's per-frame questions from the lists of enabled components: camera order,
 * main camera, sun and blended post effects. The queries are const and leave the lists in the
 * order components were enabled, which decides ties.
 */
#include "platform/render/RenderScene.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/PostProcessVolume.h"

namespace platform {

RenderScene::RenderScene(Engine&) {}

std::vector<Camera*> RenderScene::CamerasByDepth() const {
  std::vector<Camera*> out = cameras_;
  // Sorts a copy, so MainCamera still searches in enabling order; the stable sort keeps that order
  // among equal depths.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* RenderScene::MainCamera() const {
  for (Camera* c : cameras_)
    if (c->gameObject->CompareTag("MainCamera")) return c;
  return nullptr;
}

Light* RenderScene::Sun() const {
  Light* best = nullptr;
  // The strict comparison lets the first of equally bright lights win.
  for (Light* l : lights_)
    if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
  return best;
}

PostEffects RenderScene::BlendedPostEffects(const Camera& camera) const {
  PostEffects fx;
  if (!camera.renderPostProcessing) return fx;
  float vignetteWeight = 0.0f;
  float bloomWeight = 0.0f;
  float threshold = 0.0f;
  Color tint{0, 0, 0, 0};
  for (const PostProcessVolume* v : volumes_) {
    float w = Mathf::Clamp01(v->weight);
    if (w <= 0.0f) continue;
    if (v->bloom.active) {
      fx.bloom += w * v->bloom.intensity;
      threshold += w * v->bloom.threshold;
      bloomWeight += w;
    }
    if (v->motionBlur.active) fx.motionBlur += w * v->motionBlur.intensity;
    if (v->vignette.active) {
      // The tint is weighted by the strength each volume contributes, so a faint vignette barely
      // shifts the colour.
      float k = w * v->vignette.intensity;
      fx.vignette += k;
      tint = {tint.r + v->vignette.color.r * k, tint.g + v->vignette.color.g * k, tint.b + v->vignette.color.b * k, 1};
      vignetteWeight += k;
    }
  }
  // A weighted mean: thresholds 0.9 at weight 1 and 0.6 at weight 0.5 give 1.2 / 1.5 = 0.8.
  // Without active bloom the default stays and nothing divides by zero.
  if (bloomWeight > 0.0f) fx.bloomThreshold = threshold / bloomWeight;
  if (vignetteWeight > 0.0f)
    fx.vignetteColor = {tint.r / vignetteWeight, tint.g / vignetteWeight, tint.b / vignetteWeight, 1};
  fx.motionBlur = Mathf::Clamp01(fx.motionBlur);
  fx.vignette = Mathf::Clamp01(fx.vignette);
  return fx;
}

}  // namespace platform
