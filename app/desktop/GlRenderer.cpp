/*
 * Draws frames with OpenGL into offscreen targets and copies the result to the window or to memory
 * on request. Render builds a plan on the CPU, draws the shadow map, advances the reflection cube
 * by at most one face, draws each camera pass into the scene target, then runs bloom and a final
 * full-screen pass into the output target. Present and ReadOutput read that output, so they come
 * after Render. The passes share one instance buffer, so a list must be drawn before the next is
 * uploaded. Init must succeed first, with a GL context current and its functions loaded.
 */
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
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderSettings.h"

using namespace zgl;
using platform::Matrix4x4;
using platform::Vector3;

namespace app {

namespace {

// Uses the steady clock, so a change of the system time can't distort the measurement.
double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

GLuint Compile(GLenum type, const char* src, std::string& error) {
  return CompileStage(type, src, type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ", error);
}

void SetColor3(GLint loc, platform::Color c, float k = 1.0f) { Uniform3f(loc, c.r * k, c.g * k, c.b * k); }

}  // namespace

// Looks a uniform up once and remembers its location, including the -1 GL gives for a name the
// linked program doesn't use; setting location -1 is silently ignored. Locations belong to one
// link, so a program linked again would need this map emptied.
GLint GlRenderer::Program::U(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  GLint loc = GetUniformLocation(id, name);
  uniforms.emplace(name, loc);
  return loc;
}

// On failure `error` holds the GL log with a prefix that tells which stage, or the link, it came
// from.
bool GlRenderer::Build(Program& p, const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) return false;
  p.id = CreateProgram();
  AttachShader(p.id, v);
  AttachShader(p.id, f);
  LinkProgram(p.id);
  // GL only marks an attached shader for deletion, so both live on until the program itself is
  // deleted.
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
  // The chain stops at the first failure, so `error` describes that program. The sky, post, bright
  // and blur programs share one full-screen vertex shader.
  if (!Build(lit_, s::kLitVertex, s::kLitFragment, error) || !Build(depth_, s::kDepthVertex, s::kDepthFragment, error) ||
      !Build(line_, s::kLineVertex, s::kLineFragment, error) ||
      !Build(sky_, s::kFullscreenVertex, s::kSkyFragment, error) ||
      !Build(post_, s::kFullscreenVertex, s::kPostFragment, error) ||
      !Build(bright_, s::kFullscreenVertex, s::kBrightFragment, error) ||
      !Build(blur_, s::kFullscreenVertex, s::kBlurFragment, error))
    return false;
  GenBuffers(1, &instanceVbo_);
  // The full-screen triangles read no vertex attributes, but a core profile refuses to draw
  // without a vertex array bound, so an empty one stands in.
  GenVertexArrays(1, &emptyVao_);
  GenVertexArrays(1, &lineVao_);
  GenBuffers(1, &lineVbo_);
  // The vertex array remembers the attribute layout and the buffer it reads, so RenderCamera can
  // refill lineVbo_ each frame without describing it again.
  BindVertexArray(lineVao_);
  BindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  EnableVertexAttribArray(0);
  VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(platform::LineVertex), nullptr);
  EnableVertexAttribArray(1);
  VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(platform::LineVertex),
                      reinterpret_cast<void*>(offsetof(platform::LineVertex, color)));
  BindVertexArray(0);
  // The largest target the GPU takes: textures, renderbuffers and the viewport each have a limit.
  GLint texture = 0, renderbuffer = 0, viewport[2] = {0, 0};
  GetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  GetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  // The smallest limit wins: 16384, 16384 and a viewport of 32768 by 32768 give 16384. The floor
  // of 64 keeps the upper bound of later clamps above their lower bound of 1.
  gpuMaxSide_ = std::max(64, std::min({static_cast<int>(texture), static_cast<int>(renderbuffer),
                                       static_cast<int>(viewport[0]), static_cast<int>(viewport[1])}));
  LimitTargets(gpuMaxSide_, gpuMaxSide_);
  // A tiny shadow map and probe cube so both samplers always have a complete texture behind them.
  EnsureTarget(shadow_, 16, 16, 0, true);
  EnsureProbeCube(4);
  // A one-texel black cube, bound in place of the probe's cube when reflections are off. While a
  // probe face is being drawn its cube must not be sampled, as reading a texture that is also the
  // render target is undefined.
  GenTextures(1, &blankCube_);
  BindTexture(GL_TEXTURE_CUBE_MAP, blankCube_);
  const unsigned char black[4] = {0, 0, 0, 255};
  for (int f = 0; f < 6; ++f)
    TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(f), 0, GL_RGBA8, 1, 1, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, black);
  // The default minifying filter wants mipmaps; with only one level the texture would count as
  // incomplete.
  TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  BindTexture(GL_TEXTURE_CUBE_MAP, 0);
  return true;
}

// Needs the GL context still current, since every handle is released through it.
void GlRenderer::Shutdown() {
  for (auto& [id, m] : meshes_) {
    DeleteVertexArrays(1, &m.vao);
    DeleteBuffers(1, &m.vbo);
    DeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  // A size of zero makes EnsureTarget free the target and stop. The shadow target is the one whose
  // depth is a texture, hence the last argument.
  for (Target* t : {&scene_, &resolve_, &history_, &output_, &shadow_, &bloomA_, &bloomB_})
    EnsureTarget(*t, 0, 0, 0, t == &shadow_);
  if (probeCube_) DeleteTextures(1, &probeCube_);
  if (blankCube_) DeleteTextures(1, &blankCube_);
  if (probeFbo_) DeleteFramebuffers(1, &probeFbo_);
  if (probeDepth_) DeleteRenderbuffers(1, &probeDepth_);
  for (Program* p : {&lit_, &depth_, &line_, &sky_, &post_, &bright_, &blur_})
    if (p->id) DeleteProgram(p->id);
  DeleteBuffers(1, &instanceVbo_);
  DeleteBuffers(1, &lineVbo_);
  DeleteVertexArrays(1, &lineVao_);
  DeleteVertexArrays(1, &emptyVao_);
}

// Rebuilds a target only when its size or sample count changes. With samples the colour is a
// renderbuffer, which can only be blitted; without, it is a texture that shaders can read. A given
// target must get the same depthTexture on every call, because it also decides how the old depth
// is deleted. After a rebuild framebuffer 0 is bound, so callers bind their target after this
// call.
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
    // Forgets the deleted names, so a call with zero size leaves an empty target that can be built
    // again later.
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
    // Makes a lookup return the result of comparing depths instead of the depth itself, as a
    // shadow sampler expects.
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
    // Colour and depth must have the same sample count, or the framebuffer is incomplete.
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

// Returns the GPU copy of a mesh, uploading it on first use and whenever its version differs from
// the one stored. A mesh edited in place therefore has to change its Version, or the old shape
// keeps being drawn.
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
    // A mesh with fewer normals or uvs than vertices gets up and zero for the rest, so each vertex
    // still fills its eight floats.
    Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
    platform::Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : platform::Vector2{};
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  BindVertexArray(g.vao);
  BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
             GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so this must happen while g.vao is
  // bound.
  BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
             mesh.indices.data(), GL_STATIC_DRAW);
  // Position, normal and uv take 3 + 3 + 2 floats: a stride of 32 bytes, with the parts at 0, 12
  // and 24.
  const GLsizei stride = 8 * sizeof(float);
  EnableVertexAttribArray(0);
  VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  EnableVertexAttribArray(1);
  VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  EnableVertexAttribArray(2);
  VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  // Attributes 3 to 9 advance once per instance instead of once per vertex. Their pointers are
  // left to DrawBatches, because each batch starts at its own place in the shared buffer.
  for (GLuint a = 3; a <= 9; ++a) {
    EnableVertexAttribArray(a);
    VertexAttribDivisor(a, 1);
  }
  BindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh.indices.size());
  g.version = mesh.Version();
  return g;
}

// Replaces the whole content of the shared buffer, so draws from an earlier list must already have
// been issued.
void GlRenderer::UploadInstances(const platform::DrawList& list) {
  std::size_t bytes = list.instances.size() * sizeof(platform::InstanceData);
  BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Doubling leaves room for a list that grows bit by bit: 40 KiB reserves 80 KiB, while 10 KiB
  // gets the minimum of 64. The capacity never shrinks.
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max<std::size_t>(bytes * 2, 64 * 1024);
  }
  // Orphaning the buffer lets the driver keep drawing the previous pass while we refill it.
  BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  if (bytes) BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.instances.data());
}

// Draws the chosen kinds of batches in list order. The list must be the one last given to
// UploadInstances, and the caller has already set the program, the depth mask and whether blending
// is on; only the blend function is chosen here.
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
      // Ends the offset a decal before this batch may have left on. Opaque batches don't touch it,
      // so the bias set by RenderShadows holds for them.
      Disable(GL_POLYGON_OFFSET_FILL);
    }
    GpuMesh& g = MeshFor(*b.mesh);
    g.lastUsed = frame_;
    // A mirrored instance has its winding reversed, so the front side is swapped too, or culling
    // would remove its outside and show its inside.
    FrontFace(b.mirrored ? GL_CCW : GL_CW);
    BindVertexArray(g.vao);
    BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // GL 3.3 and WebGL2 have no draw call that starts at a given instance, so the pointers are
    // moved to the batch's first one instead. Each of the seven attributes is four floats, so the
    // third starts 32 bytes in. The pointers take the buffer bound at that moment, hence the
    // binding above.
    const std::size_t base = static_cast<std::size_t>(b.first) * sizeof(platform::InstanceData);
    for (GLuint i = 0; i < 7; ++i)
      VertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(platform::InstanceData),
                          reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
    DrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    counters_.drawCalls++;
    counters_.instances += static_cast<int>(b.count);
    // A mesh of 36 indices drawn 10 times counts as 120 triangles.
    counters_.triangles += static_cast<long>(g.indexCount / 3) * static_cast<long>(b.count);
  }
  if (blended) Disable(GL_POLYGON_OFFSET_FILL);
  // The last batch may have been mirrored, so the usual winding is put back for the next pass.
  FrontFace(GL_CW);
  BindVertexArray(0);
}

void GlRenderer::RenderShadows() {
  const int res = plan_.shadowResolution;
  EnsureTarget(shadow_, res, res, 0, true);
  BindFramebuffer(GL_FRAMEBUFFER, shadow_.fbo);
  Viewport(0, 0, res, res);
  // Clearing depth obeys the depth mask, so writes must be on first or the old map would stay.
  DepthMask(GL_TRUE);
  Clear(GL_DEPTH_BUFFER_BIT);
  Enable(GL_DEPTH_TEST);
  DepthFunc(GL_LESS);
  // Both faces cast, so open shapes (quads, planes) shadow too.
  Disable(GL_CULL_FACE);
  Enable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more on steep slopes, so that lit surfaces don't
  // shadow themselves through rounding.
  PolygonOffset(1.5f, 3.0f);
  UseProgram(depth_.id);
  UniformMatrix4fv(depth_.U("uLightViewProj"), 1, GL_FALSE, plan_.lightViewProjection.m);
  UploadInstances(plan_.shadowList);
  DrawBatches(plan_.shadowList, true, true);
  Disable(GL_POLYGON_OFFSET_FILL);
}

// Sets everything the lit program needs for one view and leaves that program in use with texture
// unit 0 active. The view, eye, shadow switch and point lights differ from call to call; the sun
// and the light's matrix come from the plan, the probe's box from the last capture.
void GlRenderer::SetLitUniforms(const platform::RenderSettings& settings, const Matrix4x4& vp, Vector3 eye,
                                bool shadows, bool probe, const std::vector<platform::PointLightData>& points) {
  const platform::Light* sun = plan_.sun;
  // Without a sun the colour is black, so the direction only has to be a valid unit vector.
  Vector3 sunDir = sun ? sun->transform->Forward().normalized() : Vector3{0, -1, 0};
  platform::Color sunColor = sun ? sun->color * sun->intensity : platform::Color::black();
  UseProgram(lit_.id);
  UniformMatrix4fv(lit_.U("uViewProj"), 1, GL_FALSE, vp.m);
  UniformMatrix4fv(lit_.U("uLightViewProj"), 1, GL_FALSE, plan_.lightViewProjection.m);
  Uniform3f(lit_.U("uEye"), eye.x, eye.y, eye.z);
  Uniform3f(lit_.U("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
  SetColor3(lit_.U("uSunColor"), sunColor);
  SetColor3(lit_.U("uAmbient"), settings.ambientLight);
  SetColor3(lit_.U("uFogColor"), settings.fogColor);
  // Zero means no fog, so the modes are shifted up by one: the mode with value 0 is sent as 1.
  Uniform1i(lit_.U("uFogMode"), settings.fog ? static_cast<int>(settings.fogMode) + 1 : 0);
  Uniform3f(lit_.U("uFogParams"), settings.fogDensity, settings.fogStartDistance, settings.fogEndDistance);
  Uniform1i(lit_.U("uShadowOn"), shadows ? 1 : 0);
  Uniform1f(lit_.U("uShadowStrength"), sun ? platform::Mathf::Clamp01(sun->shadowStrength) : 0.0f);
  // Soft shadows get a step of one and a half texels in texture coordinates, about 0.00073 for a
  // map of 2048; hard ones get zero.
  Uniform1f(lit_.U("uShadowTexel"), sun && sun->shadows == platform::LightShadows::Soft
                                         ? 1.5f / static_cast<float>(shadow_.width)
                                         : 0.0f);
  ActiveTexture(GL_TEXTURE1);
  BindTexture(GL_TEXTURE_2D, shadow_.depth);
  Uniform1i(lit_.U("uShadowMap"), 1);
  ActiveTexture(GL_TEXTURE2);
  BindTexture(GL_TEXTURE_CUBE_MAP, probe ? probeCube_ : blankCube_);
  Uniform1i(lit_.U("uProbe"), 2);
  ActiveTexture(GL_TEXTURE0);
  Uniform1i(lit_.U("uProbeOn"), probe ? 1 : 0);
  Uniform1f(lit_.U("uProbeIntensity"), probeIntensity_);
  Uniform3f(lit_.U("uProbeCenter"), probeCenter_.x, probeCenter_.y, probeCenter_.z);
  Uniform3f(lit_.U("uProbeExtent"), probeExtent_.x, probeExtent_.y, probeExtent_.z);
  // `points` may hold at most kMaxPointLights entries, the size of these arrays. The full arrays
  // are sent each time; slots past the count stay zero.
  float pos[3 * platform::FramePlan::kMaxPointLights] = {}, col[3 * platform::FramePlan::kMaxPointLights] = {},
        range[platform::FramePlan::kMaxPointLights] = {};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const platform::PointLightData& l = points[i];
    pos[i * 3] = l.position.x, pos[i * 3 + 1] = l.position.y, pos[i * 3 + 2] = l.position.z;
    col[i * 3] = l.color.r, col[i * 3 + 1] = l.color.g, col[i * 3 + 2] = l.color.b;
    range[i] = l.range;
  }
  Uniform1i(lit_.U("uPointCount"), static_cast<GLint>(points.size()));
  Uniform3fv(lit_.U("uPointPos"), platform::FramePlan::kMaxPointLights, pos);
  Uniform3fv(lit_.U("uPointColor"), platform::FramePlan::kMaxPointLights, col);
  Uniform1fv(lit_.U("uPointRange"), platform::FramePlan::kMaxPointLights, range);
}

namespace {
// How far the probe sees, metres: beyond this the fog has taken everything anyway.
constexpr float kProbeFar = 90.0f;
}  // namespace

// Keeps the same texture and renderbuffer names when the resolution changes and only gives them
// new storage, so nothing else has to be rebound.
void GlRenderer::EnsureProbeCube(int resolution) {
  if (probeCube_ && probeRes_ == resolution) return;
  if (!probeFbo_) GenFramebuffers(1, &probeFbo_);
  if (!probeCube_) GenTextures(1, &probeCube_);
  if (!probeDepth_) GenRenderbuffers(1, &probeDepth_);
  probeRes_ = resolution;
  BindTexture(GL_TEXTURE_CUBE_MAP, probeCube_);
  for (int f = 0; f < 6; ++f)
    TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(f), 0, GL_RGBA8, resolution, resolution, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  BindTexture(GL_TEXTURE_CUBE_MAP, 0);
  BindRenderbuffer(GL_RENDERBUFFER, probeDepth_);
  RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, resolution, resolution);
}

// probeFace_ drives the capture: 0 to 5 is the next face to draw, 6 means idle. A capture starts
// when the probe's render count has changed since the last one; a request made halfway is noticed
// once the sixth face is done. Reflections first show after a full cube, and later captures
// overwrite it in place while it stays in use.
void GlRenderer::UpdateProbe(platform::Engine& engine, const platform::RenderSettings& settings) {
  const auto& probes = engine.Service<platform::RenderScene>().Probes();
  // Only the first active probe is used; none active means no reflections at all.
  if (probes.empty()) {
    probeValid_ = false;
    probeFace_ = 6;
    // Differs from any real count, so a probe that becomes active again with a count above zero is
    // captured afresh.
    probeSeen_ = -1;
    return;
  }
  const platform::ReflectionProbe& p = *probes.front();
  if (probeFace_ >= 6 && p.RenderCount() != probeSeen_ && p.RenderCount() > 0) {
    probeSeen_ = p.RenderCount();
    probeFace_ = 0;
    // Copied once at the start, so all six faces are taken from the same point even if the probe
    // moves meanwhile.
    probeCenter_ = p.transform->Position();
    probeExtent_ = p.size * 0.5f;
    probeIntensity_ = p.intensity;
    EnsureProbeCube(std::clamp(p.resolution, 16, 512));
  }
  // One face a frame keeps the capture's cost flat: a whole cube every six frames at most.
  if (probeFace_ < 6) {
    RenderProbeFace(engine, settings, probeFace_);
    if (++probeFace_ == 6) probeValid_ = true;
  }
}

void GlRenderer::RenderProbeFace(platform::Engine& engine, const platform::RenderSettings& settings, int face) {
  // Cube faces in the order and orientation GL samples them; the capture's x is mirrored (see the
  // projection below), which makes our left-handed look rotation land on GL's face axes.
  static const Vector3 kForward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  static const Vector3 kUp[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
  const Matrix4x4 view = Matrix4x4::WorldToLocal(probeCenter_, platform::Quaternion::LookRotation(kForward[face], kUp[face]));
  // Six square views of 90 degrees meet edge to edge and together cover every direction.
  Matrix4x4 proj = Matrix4x4::Perspective(90.0f, 1.0f, 0.1f, kProbeFar);
  // The matrix is stored by columns, so elements 0, 4, 8 and 12 form its first row; negating them
  // flips x on screen.
  for (int c = 0; c < 4; ++c) proj.m[c * 4] = -proj.m[c * 4];
  const Matrix4x4 vp = proj * view;

  BindFramebuffer(GL_FRAMEBUFFER, probeFbo_);
  FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face),
                       probeCube_, 0);
  FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, probeDepth_);
  Viewport(0, 0, probeRes_, probeRes_);
  DepthMask(GL_TRUE);
  // The colour needs no clearing, as the sky triangle covers the whole face.
  Clear(GL_DEPTH_BUFFER_BIT);
  Disable(GL_DEPTH_TEST);
  Disable(GL_CULL_FACE);  // the mirrored projection turns the winding round
  const platform::Light* sun = plan_.sun;
  Vector3 sunDir = sun ? sun->transform->Forward().normalized() : Vector3{0, -1, 0};
  UseProgram(sky_.id);
  Matrix4x4 inv = vp.Inverse();
  UniformMatrix4fv(sky_.U("uInvViewProj"), 1, GL_FALSE, inv.m);
  SetColor3(sky_.U("uSky"), settings.skyColor);
  // With fog the horizon takes the fog's colour, so distant fogged objects blend into the sky;
  // otherwise it is the sky colour brightened by 15 percent.
  SetColor3(sky_.U("uHorizon"), settings.fog ? settings.fogColor : settings.skyColor * 1.15f);
  Uniform3f(sky_.U("uSunDir"), sunDir.x, sunDir.y, sunDir.z);
  SetColor3(sky_.U("uSunColor"), sun ? sun->color * sun->intensity : platform::Color::black());
  BindVertexArray(emptyVao_);
  DrawArrays(GL_TRIANGLES, 0, 3);
  CountDraw(1);

  Enable(GL_DEPTH_TEST);
  DepthFunc(GL_LESS);
  // The world without the first-person gun, no shadows and no reflections of reflections. One list
  // for the whole cube, gathered with its first face: every face draws it and the GPU clips.
  if (face == 0) {
    const float reach = kProbeFar;
    // A box reaching 90 metres from the centre along each axis. At the far plane a 90 degree view
    // is exactly as wide as the box, so the six views fill it and one culled list serves them all.
    const Matrix4x4 box = Matrix4x4::Ortho(-reach, reach, -reach, reach, -reach, reach) *
                          Matrix4x4::WorldToLocal(probeCenter_, platform::Quaternion::identity());
    unsigned mask = plan_.main ? plan_.main->cullingMask : platform::Layers::AllMask;
    auto t0 = std::chrono::steady_clock::now();
    probeList_.Build(engine.Service<platform::RenderScene>(), platform::Frustum::FromMatrix(box), mask,
                     platform::DrawPass::Color, probeCenter_);
    // Added, not assigned: Render has already stored the plan's time in this counter.
    counters_.prepareMs += MsSince(t0);  // our own work, like the frame plan
  }
  static const std::vector<platform::PointLightData> kNoPoints;
  SetLitUniforms(settings, vp, probeCenter_, false, false, kNoPoints);
  UploadInstances(probeList_);
  // Only opaque batches go into the reflection, so blending stays out of the capture.
  DrawBatches(probeList_, true, false);
  Disable(GL_CULL_FACE);
  BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws one camera over whatever earlier ones left in the scene target. The order matters:
// background, then opaque batches that fill the depth buffer, then lines and particles, then
// blended batches tested against that depth.
void GlRenderer::RenderCamera(const platform::RenderSettings& settings, const platform::CameraPass& pass,
                              bool firstCamera) {
  const platform::Camera& cam = *pass.camera;
  const Matrix4x4& vp = pass.viewProjection;
  const platform::Light* sun = plan_.sun;
  Vector3 sunDir = sun ? sun->transform->Forward().normalized() : Vector3{0, -1, 0};
  platform::Color sunColor = sun ? sun->color * sun->intensity : platform::Color::black();

  BindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  Viewport(0, 0, sceneW_, sceneH_);
  DepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case platform::CameraClearFlags::Skybox: {
      // Colour is left alone because the sky covers every pixel. With the depth test off the sky
      // writes no depth either, so everything drawn later lies in front of it.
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
    // Keeps the picture of earlier cameras but forgets its depth, so this camera's objects always
    // land on top.
    case platform::CameraClearFlags::Depth: Clear(GL_DEPTH_BUFFER_BIT); break;
    case platform::CameraClearFlags::Nothing:
      if (firstCamera) Clear(GL_DEPTH_BUFFER_BIT);
      break;
  }

  Enable(GL_DEPTH_TEST);
  DepthFunc(GL_LESS);
  Enable(GL_CULL_FACE);
  CullFace(GL_BACK);
  FrontFace(GL_CW);  // our meshes wind clockwise seen from outside
  SetLitUniforms(settings, vp, pass.eye, pass.shadows, probeValid_, pass.pointLights);

  UploadInstances(pass.list);
  DrawBatches(pass.list, true, false);

  if (!pass.lines.empty()) {
    // Lines and particles in one call; see-through, so they leave the depth buffer alone.
    Disable(GL_CULL_FACE);
    DepthMask(GL_FALSE);
    Enable(GL_BLEND);
    BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    UseProgram(line_.id);
    UniformMatrix4fv(line_.U("uViewProj"), 1, GL_FALSE, vp.m);
    BindVertexArray(lineVao_);
    BindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    std::size_t bytes = pass.lines.size() * sizeof(platform::LineVertex);
    // Grows to twice the need, like the instance buffer: 10,000 bytes reserve 20,000.
    if (bytes > lineCapacity_) lineCapacity_ = bytes * 2;
    BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_), nullptr, GL_STREAM_DRAW);
    BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), pass.lines.data());
    DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pass.lines.size()));
    CountDraw(static_cast<long>(pass.lines.size() / 3));
    BindVertexArray(0);
    Disable(GL_BLEND);
    DepthMask(GL_TRUE);
    Enable(GL_CULL_FACE);
    // The blended batches below draw with the lit program. GL keeps uniforms per program, so the
    // values set earlier still hold.
    UseProgram(lit_.id);
  }

  // Depth is tested but not written: walls still hide these surfaces, while one see-through
  // surface doesn't cut away another behind it.
  Enable(GL_BLEND);
  DepthMask(GL_FALSE);
  // The instances are still in place from the upload above, since the lines use a buffer of their
  // own.
  DrawBatches(pass.list, false, true);
  DepthMask(GL_TRUE);
  Disable(GL_BLEND);
}

void GlRenderer::EvictUnusedMeshes() {
  // Meshes made for one object (not the shared primitives) go when nothing has drawn them for a while.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // Render calls this every 300 frames, so a mesh goes 601 to 900 frames after its last draw:
    // last drawn in frame 299, it is freed in frame 900, but drawn in frame 300 it stays until
    // 1200. If it is drawn again later, MeshFor uploads it anew.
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

// Caps both the output and the scaled scene. Call it after Init, which finds gpuMaxSide_; requests
// outside 1 to that limit are pulled into range.
void GlRenderer::LimitTargets(int maxWidth, int maxHeight) {
  limitW_ = std::clamp(maxWidth, 1, gpuMaxSide_);
  limitH_ = std::clamp(maxHeight, 1, gpuMaxSide_);
}

// Draws one frame into output_; nothing reaches the window until Present. `width` and `height` are
// the size of the finished picture, while the 3D scene has its own size from the render scale.
void GlRenderer::Render(platform::Engine& engine, int width, int height) {
  counters_ = {};
  if (++frame_ % 300 == 0) EvictUnusedMeshes();
  auto& settings = engine.Service<platform::RenderSettings>();
  width = std::clamp(width, 1, limitW_);
  height = std::clamp(height, 1, limitH_);
  // An output of 1280 by 720 at a scale of 1.5 draws the scene at 1920 by 1080; each side is then
  // held within the limits.
  float scale = std::clamp(settings.renderScale, 0.25f, 2.0f);
  sceneW_ = std::clamp(static_cast<int>(std::lround(static_cast<float>(width) * scale)), 1, limitW_);
  sceneH_ = std::clamp(static_cast<int>(std::lround(static_cast<float>(height) * scale)), 1, limitH_);

  auto t0 = std::chrono::steady_clock::now();
  // The plan is made for the scene's size, not the output's, and must be ready before the shadow,
  // probe and camera passes, which all read it.
  plan_.Build(engine, sceneW_, sceneH_);
  counters_.prepareMs = MsSince(t0);

  GLint maxSamples = 0;
  GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // The wanted sample count is cut to what the GPU offers. At 0 the scene target is a plain
  // texture and no resolve is needed.
  const int samples = std::min(plan_.antiAliasingSamples, static_cast<int>(maxSamples));
  EnsureTarget(scene_, sceneW_, sceneH_, samples, false);
  if (samples > 0) EnsureTarget(resolve_, sceneW_, sceneH_, 0, false);
  EnsureTarget(output_, width, height, 0, false);

  if (plan_.shadowPass) RenderShadows();
  // Comes before the scene target is bound, because capturing a face leaves framebuffer 0 bound.
  UpdateProbe(engine, settings);

  BindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  Viewport(0, 0, sceneW_, sceneH_);
  ClearColor(0, 0, 0, 1);
  DepthMask(GL_TRUE);
  // Gives the first camera a black base even if its own clear flags leave the colour alone.
  Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (int i = 0; i < plan_.PassCount(); ++i) RenderCamera(settings, plan_.Pass(i), i == 0);

  const Target& src = samples > 0 ? resolve_ : scene_;
  if (samples > 0) {
    BindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
    // Averages the samples of each pixel into a plain texture the later passes can read. A
    // multisampled source allows no scaling, so both rectangles have the same size.
    BlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

  const platform::PostEffects& fx = plan_.post;
  // Runs before the output is bound, since it switches framebuffer, viewport and program itself.
  if (fx.bloom > 0.0f) RenderBloom(src, fx.bloomThreshold);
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
  // Without a valid copy of the previous frame, as in the first frame with blur on, the strength
  // is zero.
  Uniform1f(post_.U("uMotionBlur"), historyValid_ ? fx.motionBlur : 0.0f);
  Uniform1f(post_.U("uBloom"), fx.bloom);
  ActiveTexture(GL_TEXTURE2);
  BindTexture(GL_TEXTURE_2D, bloomA_.color);
  Uniform1i(post_.U("uBloomTex"), 2);
  ActiveTexture(GL_TEXTURE0);
  Uniform2f(post_.U("uTexel"), 1.0f / static_cast<float>(sceneW_), 1.0f / static_cast<float>(sceneH_));
  Uniform1f(post_.U("uVignette"), fx.vignette);
  SetColor3(post_.U("uVignetteColor"), fx.vignetteColor);
  BindVertexArray(emptyVao_);
  DrawArrays(GL_TRIANGLES, 0, 3);
  CountDraw(1);
  BindVertexArray(0);

  // Motion blur blends with the previous frame, so keep a copy of this one while it is on.
  if (fx.motionBlur > 0.0f) {
    // Copies the scene as it was before the post pass, so an already blurred picture is never fed
    // back into the next frame.
    EnsureTarget(history_, sceneW_, sceneH_, 0, false);
    BindFramebuffer(GL_READ_FRAMEBUFFER, src.fbo);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, history_.fbo);
    BlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, sceneW_, sceneH_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    historyValid_ = true;
  } else {
    historyValid_ = false;
  }
  // Leaves the output bound, so anything drawn straight after Render lands on the finished
  // picture.
  BindFramebuffer(GL_FRAMEBUFFER, output_.fbo);
}

// Runs the current program over the whole of `to`. The caller has set program, uniforms and source
// texture, and the source must not be `to` itself.
void GlRenderer::FullscreenPass(const Target& to) {
  BindFramebuffer(GL_FRAMEBUFFER, to.fbo);
  Viewport(0, 0, to.width, to.height);
  BindVertexArray(emptyVao_);
  DrawArrays(GL_TRIANGLES, 0, 3);
  CountDraw(1);
}

// Extracts the bright parts into bloomA_, blurs them sideways into bloomB_ and then vertically
// back into bloomA_, where Render reads them. Two targets are needed because a pass can't read the
// texture it writes.
void GlRenderer::RenderBloom(const Target& src, float threshold) {
  // A scene of 1280 by 720 gives 320 by 180. The floor of 1 matters for tiny scenes: 3 / 4 is 0,
  // and EnsureTarget builds nothing at size zero.
  const int w = std::max(1, sceneW_ / 4), h = std::max(1, sceneH_ / 4);
  EnsureTarget(bloomA_, w, h, 0, false);
  EnsureTarget(bloomB_, w, h, 0, false);
  Disable(GL_DEPTH_TEST);
  Disable(GL_CULL_FACE);
  Disable(GL_BLEND);
  ActiveTexture(GL_TEXTURE0);
  UseProgram(bright_.id);
  BindTexture(GL_TEXTURE_2D, src.color);
  Uniform1i(bright_.U("uSource"), 0);
  // The source here is the full-size scene, so the texel is the scene's; the blur steps below use
  // the quarter size.
  Uniform2f(bright_.U("uTexel"), 1.0f / static_cast<float>(sceneW_), 1.0f / static_cast<float>(sceneH_));
  Uniform1f(bright_.U("uThreshold"), threshold);
  FullscreenPass(bloomA_);
  UseProgram(blur_.id);
  Uniform1i(blur_.U("uSource"), 0);
  BindTexture(GL_TEXTURE_2D, bloomA_.color);
  Uniform2f(blur_.U("uStep"), 1.0f / static_cast<float>(w), 0.0f);
  FullscreenPass(bloomB_);
  BindTexture(GL_TEXTURE_2D, bloomB_.color);
  Uniform2f(blur_.U("uStep"), 0.0f, 1.0f / static_cast<float>(h));
  FullscreenPass(bloomA_);
}

// Stretches the output over the window with smoothing, as the two differ in size when the limits
// have capped the output.
void GlRenderer::Present(int windowWidth, int windowHeight) {
  BindFramebuffer(GL_READ_FRAMEBUFFER, output_.fbo);
  BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  BlitFramebuffer(0, 0, output_.width, output_.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                  GL_LINEAR);
  BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Returns the last rendered picture as RGBA bytes, top row first, and its size through the
// references. Before any Render the output is 0 by 0 and the result is empty.
std::vector<unsigned char> GlRenderer::ReadOutput(int& width, int& height) {
  width = output_.width;
  height = output_.height;
  std::vector<unsigned char> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  if (rows.empty()) return rows;
  BindFramebuffer(GL_READ_FRAMEBUFFER, output_.fbo);
  // Rows are packed without padding, which is what the size of `rows` assumes.
  PixelStorei(GL_PACK_ALIGNMENT, 1);
  ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads bottom-up; images are stored top-down.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  // Swaps rows from both ends towards the middle: with a height of 5, rows 0 and 4, then 1 and 3,
  // while row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rows.begin() + static_cast<std::ptrdiff_t>(y * stride),
                     rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                     rows.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride));
  // Every fourth byte from index 3 is alpha. Blending leaves arbitrary values there, which would
  // make the saved picture partly see-through.
  for (std::size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
  return rows;
}

}  // namespace app
