/*
 * Supplies the shader text for the renderer's passes as compile-time strings; a vertex stage works
 * with any fragment stage whose inputs it writes. The depth and lit vertex stages apply the same
 * light matrix, which lets the lit fragment stage compare its own light-space depth with a shadow
 * map. The fullscreen triangle hands vUv to the sky, bright, blur and post stages, and the post
 * stage adds the blurred bright part back onto the scene. Attribute locations and uniform names
 * are the contract with the C++ side: a change here needs the same change in the vertex layouts
 * and uniform lookups, such as those in UiRenderer.
 */
#pragma once
// GLSL 3.30 sources of the renderer, kept to what GLSL ES 3.00 shares with it: the web build swaps
// the version line (zgl::CompileStage). No implicit int-to-float conversions, no desktop-only calls.

namespace app::shaders {

// The model matrix comes in as four columns because one attribute holds at most a vec4. With a
// scale of 2 along x, s2.x is 4, so the x part of the normal ends up scaled by 2 / 4 = 0.5, the
// inverse scale; the 1e-8 floor avoids a division by zero on a flattened axis. vTexPos carries the
// scale but not the rotation, so a pattern keeps its size on a stretched mesh and turns with it.
// Colour, emission and parameters are flat and reach the fragments without interpolation.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iParams;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vTexPos;
out vec3 vTexNormal;
out vec3 vLocal;
out vec4 vLight;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out vec4 vParams;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  mat3 r = mat3(m);
  vec3 s2 = vec3(dot(r[0], r[0]), dot(r[1], r[1]), dot(r[2], r[2]));
  // Rotation times scale: the inverse transpose is the same matrix divided by the squared scales.
  vNormal = r * (aNormal / max(s2, vec3(1e-8)));
  vTexPos = aPos * sqrt(s2);
  vTexNormal = aNormal;
  vLocal = aPos;
  vWorld = w.xyz;
  vLight = uLightViewProj * w;
  vColor = iColor;
  vEmission = iEmission;
  vParams = iParams;
  gl_Position = uViewProj * w;
}
)";

// vParams packs pattern kind, pattern scale, contrast and gloss; vEmission.w packs flags, bit 1
// for unlit and bit 2 for taking no shadow. Both integers travel as floats, so 0.5 is added before
// truncation. uSunDir points the way the light travels, hence the negation. uPointCount must not
// exceed 8, the size of the arrays. Points outside the shadow map count as lit, and the bias grows
// as the surface turns edge-on to the sun. Linear fog from 10 to 50 gives (50 - 30) / 40 = 0.5 at
// distance 30; unlit surfaces are fogged too.
inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vTexPos;
in vec3 vTexNormal;
in vec3 vLocal;
in vec4 vLight;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in vec4 vParams;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform int uFogMode;
uniform vec3 uFogParams;
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform int uPointCount;
uniform vec3 uPointPos[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform samplerCube uProbe;
uniform int uProbeOn;
uniform float uProbeIntensity;
uniform vec3 uProbeCenter;
uniform vec3 uProbeExtent;
out vec4 fragColor;

float hash(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
// 0 keeps the base colour, 1 darkens it fully by the contrast.
float pattern(int kind, vec3 p, vec3 n, float scale) {
  vec3 an = abs(n);
  vec2 uv = (an.x > an.y && an.x > an.z) ? p.zy : ((an.y > an.z) ? p.xz : p.xy);
  uv *= scale;
  if (kind == 1) return mod(floor(uv.x) + floor(uv.y), 2.0);
  if (kind == 2) return noise(p * scale * 3.0) * 0.65 + noise(p * scale * 9.0) * 0.35;
  if (kind == 3) return step(0.5, fract(uv.y));
  if (kind == 4) {
    float row = floor(uv.y * 2.0);
    float x = uv.x + row * 0.5;
    float mortar = (fract(uv.y * 2.0) < 0.1 || fract(x) < 0.05) ? 1.0 : 0.0;
    return max(mortar, noise(vec3(floor(x), row, 0.0) * 3.7) * 0.45);
  }
  if (kind == 5) {
    vec2 g = fract(uv);
    return (g.x < 0.05 || g.y < 0.05) ? 1.0 : 0.0;
  }
  return 0.0;
}
float shadowAt(vec3 n) {
  vec3 c = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float slope = 1.0 - abs(dot(n, uSunDir));
  float bias = 0.0015 + 0.004 * slope;
  float s = 0.0;
  s += texture(uShadowMap, vec3(c.xy + vec2(-0.5, -0.5) * uShadowTexel, c.z - bias));
  s += texture(uShadowMap, vec3(c.xy + vec2(0.5, -0.5) * uShadowTexel, c.z - bias));
  s += texture(uShadowMap, vec3(c.xy + vec2(-0.5, 0.5) * uShadowTexel, c.z - bias));
  s += texture(uShadowMap, vec3(c.xy + vec2(0.5, 0.5) * uShadowTexel, c.z - bias));
  return mix(1.0, s * 0.25, uShadowStrength);
}
void main() {
  int flags = int(vEmission.w + 0.5);
  bool unlit = (flags & 1) != 0;
  bool receives = (flags & 2) == 0;
  int kind = int(vParams.x + 0.5);
  float alpha = vColor.a;
  float p = 0.0;
  vec3 emission = vEmission.rgb;
  if (kind == 6) {
    // A round spot over the mesh's own extent (a unit quad or box).
    vec3 q = abs(vTexNormal);
    vec2 l = (q.x > q.y && q.x > q.z) ? vLocal.zy : ((q.y > q.z) ? vLocal.xz : vLocal.xy);
    float spot = clamp(1.0 - length(l) * 2.0, 0.0, 1.0);
    spot = pow(spot, 1.0 + vParams.z * 3.0);
    alpha *= spot;
    emission *= spot;
  } else {
    p = pattern(kind, vTexPos, vTexNormal, vParams.y);
  }
  vec3 base = vColor.rgb * (1.0 - vParams.z * p);
  vec3 colour;
  if (unlit) {
    colour = base + emission;
  } else {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uSunDir;
    float sh = (uShadowOn != 0 && receives) ? shadowAt(n) : 1.0;
    float diff = max(dot(n, l), 0.0) * sh;
    vec3 v = normalize(uEye - vWorld);
    vec3 h = normalize(l + v);
    float highlight = pow(max(dot(n, h), 0.0), 8.0 + vParams.w * 56.0) * vParams.w * sh;
    vec3 ambient = uAmbient * mix(0.55, 1.0, n.y * 0.5 + 0.5);
    vec3 lit = ambient + uSunColor * diff;
    for (int i = 0; i < uPointCount; ++i) {
      vec3 d = uPointPos[i] - vWorld;
      float dist = length(d);
      float att = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
      lit += uPointColor[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * att * att;
    }
    colour = base * lit + uSunColor * highlight + emission;
    if (uProbeOn != 0 && vParams.w > 0.0) {
      // Glossy surfaces inside the probe's box mirror its capture, stronger at grazing angles.
      vec3 q = abs(vWorld - uProbeCenter) / max(uProbeExtent, vec3(1e-3));
      float inside = clamp((1.0 - max(q.x, max(q.y, q.z))) * 4.0, 0.0, 1.0);
      vec3 r = reflect(-v, n);
      float fresnel = 0.25 + 0.75 * pow(1.0 - max(dot(n, v), 0.0), 4.0);
      float k = vParams.w * fresnel * uProbeIntensity * inside;
      colour = mix(colour, texture(uProbe, r).rgb, clamp(k, 0.0, 0.85));
    }
  }
  float dist = length(vWorld - uEye);
  float fog = 1.0;
  if (uFogMode == 1) fog = clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
  else if (uFogMode == 2) fog = exp(-uFogParams.x * dist);
  else if (uFogMode == 3) fog = exp(-(uFogParams.x * dist) * (uFogParams.x * dist));
  fragColor = vec4(mix(uFogColor, colour, fog), alpha);
}
)";

// Uses the position and matrix locations of kLitVertex, so the same vertex layout can feed both.
// The transform must stay equal to the one behind vLight there, or surfaces would be compared with
// depths from another place.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

// No colour is written: the rasteriser stores the depth by itself, but the program still has a
// fragment stage.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Positions are already in world space, so there is no model matrix. Location 1 is a colour here
// and a normal in kLitVertex, so the two need different vertex layouts.
inline constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

// The colour blends between the ends of a line and keeps its alpha; neither light nor fog touches
// it.
inline constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// A triangle that covers the screen, from the vertex number alone.
inline constexpr const char* kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Each pixel is taken back to the near and the far plane, and the difference of the two points is
// the view ray, so no eye position is needed. The exponent 0.45 lifts the sky colour quickly: at
// up = 0.25 the mix is already about 0.54. Below the horizon the colour fades to 55 percent of
// itself. The power of 900 draws the small sun disc and the power of 12 the wide glow; clamping
// the dot product at zero keeps pow away from negative bases, where its result is undefined.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vUv;
uniform mat4 uInvViewProj;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec4 a = uInvViewProj * vec4(vUv * 2.0 - 1.0, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = clamp(dir.y, -1.0, 1.0);
  vec3 c = up > 0.0 ? mix(uHorizon, uSky, pow(up, 0.45)) : mix(uHorizon, uHorizon * 0.55, pow(-up, 0.6));
  float s = max(dot(dir, -uSunDir), 0.0);
  c += uSunColor * (pow(s, 900.0) * 4.0 + pow(s, 12.0) * 0.18);
  fragColor = vec4(c, 1.0);
}
)";

// The order matters: bloom is added first, then the history is mixed in, and the vignette goes
// over the result. The history weighs at most 0.6 when uMotionBlur is 1, so the new picture still
// shows. The factor 1.414 makes d about 1 in the corners and 0.707 at the middle of an edge, so
// the vignette starts at 0.35 and is full only in the corners. An effect whose strength is zero
// leaves its texture unread.
inline constexpr const char* kPostFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uHistory;
uniform float uMotionBlur;
uniform float uBloom;
uniform sampler2D uBloomTex;
uniform vec2 uTexel;
uniform float uVignette;
uniform vec3 uVignetteColor;
out vec4 fragColor;
void main() {
  vec3 c = texture(uScene, vUv).rgb;
  if (uBloom > 0.0) c += texture(uBloomTex, vUv).rgb * uBloom;
  if (uMotionBlur > 0.0) c = mix(c, texture(uHistory, vUv).rgb, uMotionBlur * 0.6);
  if (uVignette > 0.0) {
    float d = length(vUv - 0.5) * 1.414;
    c = mix(c, uVignetteColor, uVignette * smoothstep(0.35, 1.0, d));
  }
  fragColor = vec4(c, 1.0);
}
)";

// Bloom, step one at a quarter of the picture: a 4-tap average of the bright part. The picture is
// 8-bit, so the knee starts below the threshold and rises smoothly instead of cutting at it.
inline constexpr const char* kBrightFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
out vec4 fragColor;
void main() {
  vec3 c = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb +
           texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
  c *= 0.25;
  float b = max(c.r, max(c.g, c.b));
  float knee = smoothstep(uThreshold * 0.78, uThreshold + 0.05, b);
  fragColor = vec4(c * knee, 1.0);
}
)";

// Bloom, step two: a 9-tap Gaussian along one axis (run once across, once down).
inline constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  vec3 c = texture(uSource, vUv).rgb * 0.227027;
  c += (texture(uSource, vUv + uStep * 1.384615).rgb + texture(uSource, vUv - uStep * 1.384615).rgb) * 0.316216;
  c += (texture(uSource, vUv + uStep * 3.230769).rgb + texture(uSource, vUv - uStep * 3.230769).rgb) * 0.070270;
  fragColor = vec4(c, 1.0);
}
)";

// On a screen 800 wide, x = 400 becomes 400 / 800 * 2 - 1 = 0, the centre. uScreen must not be
// zero in either part. The three locations match UiRenderer::BuildQuadLayout.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  // UI positions are pixels from the bottom left.
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// UiRenderer::Draw sets uPicture before each run. In the atlas case the vertex colour gives the
// tint and the coverage only scales its alpha, so glyph edges blend without a dark rim.
inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform int uPicture;
out vec4 fragColor;
void main() {
  vec4 t = texture(uAtlas, vUv);
  // The atlas holds coverage in red; a picture is a colour image.
  fragColor = uPicture == 1 ? t * vColor : vec4(vColor.rgb, vColor.a * t.r);
}
)";

}  // namespace app::shaders
