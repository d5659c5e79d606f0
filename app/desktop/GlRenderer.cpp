#include "app/desktop/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "app/desktop/Shaders.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderSettings.h"

using namespace zgl;
using platform::Matrix4x4;
using platform::Vector3;

namespace app {

namespace {

double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

GLuint Compile(GLenum type, const char* src, std::string& error) {
  GLuint s = CreateShader(type);
  ShaderSource(s, 1, &src, nullptr);
  CompileShader(s);
  GLint ok = 0;
  GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    GetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
    DeleteShader(s);
    return 0;
  }
  return s;
}

void SetColor3(GLint loc, platform::Color c, float k = 1.0f) { Uniform3f(loc, c.r * k, c.g * k, c.b * k); }

}  // namespace

GLint GlRenderer::Program::U(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  GLint loc = GetUniformLocation(id, name);
  uniforms.emplace(name, loc);
  return loc;
}

bool GlRenderer::Build(Program& p, const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) return false;
  p.id = CreateProgram();
  AttachShader(p.id, v);
  AttachShader(p.id, f);
  LinkProgram(p.id);
  DeleteShader(v);
  DeleteShader(f);
  GLint ok = 0;
  GetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    GetProgramInfoLog(p.id, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    return false;
  }
  return true;
}

bool GlRenderer::Init(std::string& error) {
  namespace s = shaders;
  if (!Build(lit_, s::kLitVertex, s::kLitFragment, error) || !Build(depth_, s::kDepthVertex, s::kDepthFragment, error) ||
      !Build(line_, s::kLineVertex, s::kLineFragment, error) ||
      !Build(sky_, s::kFullscreenVertex, s::kSkyFragment, error) ||
      !Build(post_, s::kFullscreenVertex, s::kPostFragment, error))
    return false;
  GenBuffers(1, &instanceVbo_);
  GenVertexArrays(1, &emptyVao_);
  GenVertexArrays(1, &lineVao_);
  GenBuffers(1, &lineVbo_);
  BindVertexArray(lineVao_);
  BindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  EnableVertexAttribArray(0);
  VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(platform::LineVertex), nullptr);
  EnableVertexAttribArray(1);
  VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(platform::LineVertex),
                      reinterpret_cast<void*>(offsetof(platform::LineVertex, color)));
  BindVertexArray(0);
  // A tiny shadow map so the shadow sampler always has a complete texture behind it.
  EnsureTarget(shadow_, 16, 16, 0, true);
  return true;
}

void GlRenderer::Shutdown() {
  for (auto& [id, m] : meshes_) {
    DeleteVertexArrays(1, &m.vao);
    DeleteBuffers(1, &m.vbo);
    DeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  for (Target* t : {&scene_, &resolve_, &history_, &output_, &shadow_}) EnsureTarget(*t, 0, 0, 0, false);
  for (Program* p : {&lit_, &depth_, &line_, &sky_, &post_})
    if (p->id) DeleteProgram(p->id);
  DeleteBuffers(1, &instanceVbo_);
  DeleteBuffers(1, &lineVbo_);
  DeleteVertexArrays(1, &lineVao_);
  DeleteVertexArrays(1, &emptyVao_);
}

void GlRenderer::EnsureTarget(Target& t, int w, int h, int samples, bool depthTexture) {
  if (t.fbo && t.width == w && t.height == h && t.samples == samples) return;
  if (t.fbo) {
    DeleteFramebuffers(1, &t.fbo);
    if (t.samples > 0) {
      DeleteRenderbuffers(1, &t.color);
    } else {
      DeleteTextures(1, &t.color);
    }
    if (depthTexture) {
      DeleteTextures(1, &t.depth);
    } else {
      DeleteRenderbuffers(1, &t.depth);
    }
    t = Target{};
  }
  if (w <= 0 || h <= 0) return;
  t.width = w;
  t.height = h;
  t.samples = samples;
  GenFramebuffers(1, &t.fbo);
  BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (depthTexture) {
    GenTextures(1, &t.depth);
    BindTexture(GL_TEXTURE_2D, t.depth);
    TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    // Depth only: without this a 3.3 context calls the framebuffer incomplete.
    DrawBuffer(GL_NONE);
    ReadBuffer(GL_NONE);
  } else {
    if (samples > 0) {
      GenRenderbuffers(1, &t.color);
      BindRenderbuffer(GL_RENDERBUFFER, t.color);
      RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
      FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    } else {
      GenTextures(1, &t.color);
      BindTexture(GL_TEXTURE_2D, t.color);
      TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    }
    GenRenderbuffers(1, &t.depth);
    BindRenderbuffer(GL_RENDERBUFFER, t.depth);
    if (samples > 0) {
      RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    } else {
      RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    }
    FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  GLenum status = CheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    std::fprintf(stderr, "render target %dx%d (%d samples) incomplete: 0x%x\n", w, h, samples, status);
  BindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlRenderer::GpuMesh& GlRenderer::MeshFor(const platform::Mesh& mesh) {
  GpuMesh& g = meshes_[mesh.Id()];
  if (g.vao && g.version == mesh.Version()) return g;
  if (!g.vao) {
    GenVertexArrays(1, &g.vao);
    GenBuffers(1, &g.vbo);
    GenBuffers(1, &g.ibo);
  }
  std::vector<float> interleaved;
  interleaved.reserve(mesh.vertices.size() * 8);
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3& p = mesh.vertices[i];
    Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
    platform::Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : platform::Vector2{};
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  BindVertexArray(g.vao);
  BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
             GL_STATIC_DRAW);
  BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
             mesh.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  EnableVertexAttribArray(0);
  VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  EnableVertexAttribArray(1);
  VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  EnableVertexAttribArray(2);
  VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  for (GLuint a = 3; a <= 9; ++a) {
    EnableVertexAttribArray(a);
    VertexAttribDivisor(a, 1);
  }
  BindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  g.version = mesh.Version();
  return g;
}

void GlRenderer::UploadInstances(const platform::DrawList& list) {
  std::size_t bytes = list.instances.size() * sizeof(platform::InstanceData);
  BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max<std::size_t>(bytes * 2, 64 * 1024);
  }
  // Orphaning the buffer lets the driver keep drawing the previous pass while we refill it.
  BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  if (bytes) BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.instances.data());
}

void GlRenderer::DrawBatches(const platform::DrawList& list, bool opaque, bool blended) {
  using platform::BlendMode;
  for (const platform::DrawBatch& b : list.batches) {
    bool isOpaque = b.blend == BlendMode::Opaque;
    if ((isOpaque && !opaque) || (!isOpaque && !blended)) continue;
    if (b.blend == BlendMode::Transparent || b.blend == BlendMode::Decal) BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (b.blend == BlendMode::Additive) BlendFunc(GL_SRC_ALPHA, GL_ONE);
    // Decals lie on the surface they mark: pull them toward the eye so they win the depth test.
    if (b.blend == BlendMode::Decal) {
      Enable(GL_POLYGON_OFFSET_FILL);
      PolygonOffset(-1.0f, -4.0f);
    } else if (!isOpaque) {
      Disable(GL_POLYGON_OFFSET_FILL);
    }
    GpuMesh& g = MeshFor(*b.mesh);
    g.lastUsed = frame_;
    FrontFace(b.mirrored ? GL_CCW : GL_CW);
    BindVertexArray(g.vao);
    BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(platform::InstanceData);
    for (GLuint i = 0; i < 7; ++i)
      VertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(platform::InstanceData),
                          reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
    DrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    counters_.drawCalls++;
    counters_.instances += static_cast<int>(b.count);
    counters_.triangles += static_cast<long>(g.indexCount / 3) * static_cast<long>(b.count);
  }
  if (blended) Disable(GL_POLYGON_OFFSET_FILL);
  FrontFace(GL_CW);
  BindVertexArray(0);
}

void GlRenderer::RenderShadows(platform::RenderScene& scene, platform::RenderSettings& settings,
                               const platform::Camera& camera, const platform::Light& sun) {
  const platform::QualityLevel& q = settings.Quality();
  int res = std::clamp(q.shadowResolution, 256, 4096);
  EnsureTarget(shadow_, res, res, 0, true);

  // Bounding sphere of the slice of the view that receives shadows.
  float aspect = static_cast<float>(sceneW_) / static_cast<float>(std::max(sceneH_, 1));
  float n = camera.nearClipPlane, f = std::min(q.shadowDistance, camera.farClipPlane);
  float t = std::tan(camera.fieldOfView * platform::Mathf::Deg2Rad * 0.5f);
  float zc = (n + f) * 0.5f;
  Vector3 far{f * t * aspect, f * t, f};
  Vector3 near{n * t * aspect, n * t, n};
  float radius = std::max((far - Vector3{0, 0, zc}).magnitude(), (near - Vector3{0, 0, zc}).magnitude());
  Vector3 centre = camera.transform->Position() + camera.transform->Forward() * zc;

  Vector3 dir = sun.transform->Forward().normalized();
  platform::Quaternion rot =
      platform::Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
  // Snap the centre to whole shadow texels so the shadows do not shimmer as the camera moves.
  Vector3 ls = platform::Quaternion::Inverse(rot) * centre;
  float texel = 2.0f * radius / static_cast<float>(res);
  ls.x = std::floor(ls.x / texel) * texel;
  ls.y = std::floor(ls.y / texel) * texel;
  centre = rot * ls;
  const float behind = 80.0f;  // tall casters outside the slice still throw shadows into it
  Vector3 eye = centre - dir * (radius + behind);
  lightViewProj_ = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, 2.0f * radius + behind) *
                   Matrix4x4::WorldToLocal(eye, rot);

  auto t0 = std::chrono::steady_clock::now();
  list_.Build(scene, platform::Frustum::FromMatrix(lightViewProj_), platform::Layers::AllMask,
              platform::DrawPass::Shadow);
  counters_.prepareMs += MsSince(t0);

  BindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
  Viewport(0, 0, res, res);
  DepthMask(GL_TRUE);
  Clear(GL_DEPTH_BUFFER_BIT);
  Enable(GL_DEPTH_TEST);
  DepthFunc(GL_LESS);
  Disable(GL_CULL_FACE);
  Enable(GL_POLYGON_OFFSET_FILL);
  PolygonOffset(1.5f, 3.0f);
  UseProgram(depth_.id);
  UniformMatrix4fv(depth_.U("uLightViewProj"), 1, GL_FALSE, lightViewProj_.m);
  UploadInstances(list_);
  DrawBatches(list_, true, true);
  Disable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::RenderCamera(platform::Engine& engine, const platform::Camera& cam, bool shadows, bool firstCamera) {
  auto& scene = engine.Service<platform::RenderScene>();
  auto& settings = engine.Service<platform::RenderSettings>();
  const float aspect = static_cast<float>(sceneW_) / static_cast<float>(std::max(sceneH_, 1));
  Matrix4x4 vp = cam.ProjectionMatrix(aspect) * cam.ViewMatrix();
  const platform::Light* sun = scene.Sun();
  Vector3 sunDir = sun ? sun->transform->Forward().normalized() : Vector3{0, -1, 0};
  platform::Color sunColor = sun ? sun->color * sun->intensity : platform::Color::black();

  BindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  Viewport(0, 0, sceneW_, sceneH_);
  DepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case platform::CameraClearFlags::Skybox: {
      Clear(GL_DEPTH_BUFFER_BIT);
      Disable(GL_DEPTH_TEST);
      Disable(GL_CULL_FACE);
      UseProgram(sky_.id);
      Matrix4x4 inv = vp.Inverse();
      UniformMatrix4fv(sky_.U("uInvViewProj"), 1, GL_FALSE, inv.m);
      SetColor3(sky_.U("uSky"), settings.skyColor);
      SetColor3(sky_.U("uHorizon"), settings.fog ? settings.fogColor : settings.skyColor * 1.15f);
      Uniform3f(sky_.U("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
      SetColor3(sky_.U("uSunColor"), sunColor);
      BindVertexArray(emptyVao_);
      DrawArrays(GL_TRIANGLES, 0, 3);
      CountDraw(1);
      break;
    }
    case platform::CameraClearFlags::SolidColor:
      ClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
      Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case platform::CameraClearFlags::Depth: Clear(GL_DEPTH_BUFFER_BIT); break;
    case platform::CameraClearFlags::Nothing:
      if (firstCamera) Clear(GL_DEPTH_BUFFER_BIT);
      break;
  }

  auto t0 = std::chrono::steady_clock::now();
  Vector3 eye = cam.transform->Position();
  list_.Build(scene, platform::Frustum::FromMatrix(vp), cam.cullingMask, platform::DrawPass::Color, eye);
  platform::BuildLineQuads(scene, eye, cam.cullingMask, lines_);
  platform::AppendParticleQuads(scene, cam.transform->Right(), cam.transform->Up(), cam.cullingMask, lines_);
  // The eight point lights nearest the eye light this view.
  std::vector<const platform::Light*> points;
  for (const platform::Light* l : scene.Lights())
    if (l->type == platform::LightType::Point && l->intensity > 0) points.push_back(l);
  std::sort(points.begin(), points.end(), [&](const platform::Light* a, const platform::Light* b) {
    return (a->transform->Position() - eye).sqrMagnitude() < (b->transform->Position() - eye).sqrMagnitude();
  });
  if (points.size() > 8) points.resize(8);
  counters_.prepareMs += MsSince(t0);

  Enable(GL_DEPTH_TEST);
  DepthFunc(GL_LESS);
  Enable(GL_CULL_FACE);
  CullFace(GL_BACK);
  FrontFace(GL_CW);  // our meshes wind clockwise seen from outside
  UseProgram(lit_.id);
  UniformMatrix4fv(lit_.U("uViewProj"), 1, GL_FALSE, vp.m);
  UniformMatrix4fv(lit_.U("uLightViewProj"), 1, GL_FALSE, lightViewProj_.m);
  Uniform3f(lit_.U("uEye"), eye.x, eye.y, eye.z);
  Uniform3f(lit_.U("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
  SetColor3(lit_.U("uSunColor"), sunColor);
  SetColor3(lit_.U("uAmbient"), settings.ambientLight);
  SetColor3(lit_.U("uFogColor"), settings.fogColor);
  Uniform1i(lit_.U("uFogMode"), settings.fog ? static_cast<int>(settings.fogMode) + 1 : 0);
  Uniform3f(lit_.U("uFogParams"), settings.fogDensity, settings.fogStartDistance, settings.fogEndDistance);
  Uniform1i(lit_.U("uShadowOn"), shadows ? 1 : 0);
  Uniform1f(lit_.U("uShadowStrength"), sun ? platform::Mathf::Clamp01(sun->shadowStrength) : 0.0f);
  Uniform1f(lit_.U("uShadowTexel"), sun && sun->shadows == platform::LightShadows::Soft
                                         ? 1.5f / static_cast<float>(shadow_.width)
                                         : 0.0f);
  ActiveTexture(GL_TEXTURE1);
  BindTexture(GL_TEXTURE_2D, shadow_.depth);
  Uniform1i(lit_.U("uShadowMap"), 1);
  ActiveTexture(GL_TEXTURE0);
  float pos[24] = {}, col[24] = {}, range[8] = {};
  for (std::size_t i = 0; i < points.size(); ++i) {
    Vector3 p = points[i]->transform->Position();
    platform::Color c = points[i]->color * points[i]->intensity;
    pos[i * 3] = p.x, pos[i * 3 + 1] = p.y, pos[i * 3 + 2] = p.z;
    col[i * 3] = c.r, col[i * 3 + 1] = c.g, col[i * 3 + 2] = c.b;
    range[i] = std::max(points[i]->range, 0.01f);
  }
  Uniform1i(lit_.U("uPointCount"), static_cast<GLint>(points.size()));
  Uniform3fv(lit_.U("uPointPos"), 8, pos);
  Uniform3fv(lit_.U("uPointColor"), 8, col);
  Uniform1fv(lit_.U("uPointRange"), 8, range);

  UploadInstances(list_);
  DrawBatches(list_, true, false);

  if (!lines_.empty()) {
    // Lines and particles in one call; see-through, so they leave the depth buffer alone.
    Disable(GL_CULL_FACE);
    DepthMask(GL_FALSE);
    Enable(GL_BLEND);
    BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    UseProgram(line_.id);
    UniformMatrix4fv(line_.U("uViewProj"), 1, GL_FALSE, vp.m);
    BindVertexArray(lineVao_);
    BindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    std::size_t bytes = lines_.size() * sizeof(platform::LineVertex);
    if (bytes > lineCapacity_) lineCapacity_ = bytes * 2;
    BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_), nullptr, GL_STREAM_DRAW);
    BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), lines_.data());
    DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lines_.size()));
    CountDraw(static_cast<long>(lines_.size() / 3));
    BindVertexArray(0);
    Disable(GL_BLEND);
    DepthMask(GL_TRUE);
    Enable(GL_CULL_FACE);
    UseProgram(lit_.id);
  }

  Enable(GL_BLEND);
  DepthMask(GL_FALSE);
  DrawBatches(list_, false, true);
  DepthMask(GL_TRUE);
  Disable(GL_BLEND);
}

void GlRenderer::EvictUnusedMeshes() {
  // Meshes made for one object (not the shared primitives) go when nothing has drawn them for a while.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > 600) {
      DeleteVertexArrays(1, &it->second.vao);
      DeleteBuffers(1, &it->second.vbo);
      DeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::Render(platform::Engine& engine, int width, int height) {
  counters_ = {};
  if (++frame_ % 300 == 0) EvictUnusedMeshes();
  auto& scene = engine.Service<platform::RenderScene>();
  auto& settings = engine.Service<platform::RenderSettings>();
  width = std::max(width, 1);
  height = std::max(height, 1);
  float scale = std::clamp(settings.renderScale, 0.25f, 2.0f);
  sceneW_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  sceneH_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));

  std::vector<platform::Camera*> cameras = scene.CamerasByDepth();
  platform::Camera* main = scene.MainCamera();
  if (!main && !cameras.empty()) main = cameras.front();
  int samples = main ? settings.AntiAliasingSamples(*main) : 0;
  GLint maxSamples = 0;
  GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples = std::min(samples, static_cast<int>(maxSamples));
  EnsureTarget(scene_, sceneW_, sceneH_, samples, false);
  if (samples > 0) EnsureTarget(resolve_, sceneW_, sceneH_, 0, false);
  EnsureTarget(output_, width, height, 0, false);

  const platform::Light* sun = scene.Sun();
  bool shadowsReady = false;
  if (main && sun && settings.ShadowsActive(*main, *sun)) {
    RenderShadows(scene, settings, *main, *sun);
    shadowsReady = true;
  }

  BindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  Viewport(0, 0, sceneW_, sceneH_);
  ClearColor(0, 0, 0, 1);
  DepthMask(GL_TRUE);
  Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  bool first = true;
  for (platform::Camera* cam : cameras) {
    RenderCamera(engine, *cam, shadowsReady && settings.ShadowsActive(*cam, *sun), first);
    first = false;
  }

  const Target& src = samples > 0 ? resolve_ : scene_;
  if (samples > 0) {
    BindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
    BlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

  platform::PostEffects fx = main ? scene.BlendedPostEffects(*main) : platform::PostEffects{};
  BindFramebuffer(GL_FRAMEBUFFER, output_.fbo);
  Viewport(0, 0, width, height);
  Disable(GL_DEPTH_TEST);
  Disable(GL_CULL_FACE);
  UseProgram(post_.id);
  ActiveTexture(GL_TEXTURE0);
  BindTexture(GL_TEXTURE_2D, src.color);
  Uniform1i(post_.U("uScene"), 0);
  ActiveTexture(GL_TEXTURE1);
  BindTexture(GL_TEXTURE_2D, history_.color);
  Uniform1i(post_.U("uHistory"), 1);
  ActiveTexture(GL_TEXTURE0);
  Uniform1f(post_.U("uMotionBlur"), historyValid_ ? fx.motionBlur : 0.0f);
  Uniform1f(post_.U("uBloom"), fx.bloom);
  Uniform1f(post_.U("uBloomThreshold"), fx.bloomThreshold);
  Uniform2f(post_.U("uTexel"), 1.0f / static_cast<float>(sceneW_), 1.0f / static_cast<float>(sceneH_));
  Uniform1f(post_.U("uVignette"), fx.vignette);
  SetColor3(post_.U("uVignetteColor"), fx.vignetteColor);
  BindVertexArray(emptyVao_);
  DrawArrays(GL_TRIANGLES, 0, 3);
  CountDraw(1);
  BindVertexArray(0);

  // Motion blur blends with the previous frame, so keep a copy of this one while it is on.
  if (fx.motionBlur > 0.0f) {
    EnsureTarget(history_, sceneW_, sceneH_, 0, false);
    BindFramebuffer(GL_READ_FRAMEBUFFER, src.fbo);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, history_.fbo);
    BlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    historyValid_ = true;
  } else {
    historyValid_ = false;
  }
  BindFramebuffer(GL_FRAMEBUFFER, output_.fbo);
}

void GlRenderer::Present(int windowWidth, int windowHeight) {
  BindFramebuffer(GL_READ_FRAMEBUFFER, output_.fbo);
  BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  BlitFramebuffer(0, 0, output_.width, output_.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                  GL_LINEAR);
  BindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<unsigned char> GlRenderer::ReadOutput(int& width, int& height) {
  width = output_.width;
  height = output_.height;
  std::vector<unsigned char> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if (rows.empty()) return rows;
  BindFramebuffer(GL_READ_FRAMEBUFFER, output_.fbo);
  PixelStorei(GL_PACK_ALIGNMENT, 1);
  ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads bottom-up; images are stored top-down.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rows.begin() + static_cast<std::ptrdiff_t>(y * stride),
                     rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                     rows.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride));
  for (std::size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
  return rows;
}

}  // namespace app
