#include "app/desktop/Gl.h"

#include <cstring>

namespace zgl {

#define ZGL_DEFINE(type, name) type name = nullptr;
ZGL_FUNCTIONS(ZGL_DEFINE)
#undef ZGL_DEFINE

const char* Load(void* (*getProc)(const char*)) {
#ifdef __EMSCRIPTEN__
  // WebGL2 has only the plural call; for one framebuffer's single buffer it does the same.
  DrawBuffer = [](GLenum buffer) { glDrawBuffers(1, &buffer); };
#endif
#define ZGL_LOAD(type, name)                                        \
  if (!name) name = reinterpret_cast<type>(getProc("gl" #name));    \
  if (!name) return "gl" #name;
  ZGL_FUNCTIONS(ZGL_LOAD)
#undef ZGL_LOAD
  return nullptr;
}

GLuint CompileStage(GLenum type, const char* source, const char* what, std::string& error) {
  GLuint s = CreateShader(type);
#ifdef __EMSCRIPTEN__
  // The sources keep to what GLSL 3.30 and GLSL ES 3.00 share; ES wants its own version line and
  // default precisions (the shadow sampler has none of its own).
  static constexpr char kDesktop[] = "#version 330 core\n";
  static constexpr char kEs[] =
      "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
  if (std::strncmp(source, kDesktop, sizeof kDesktop - 1) == 0) {
    const char* parts[2] = {kEs, source + sizeof kDesktop - 1};
    ShaderSource(s, 2, parts, nullptr);
  } else {
    ShaderSource(s, 1, &source, nullptr);
  }
#else
  ShaderSource(s, 1, &source, nullptr);
#endif
  CompileShader(s);
  GLint ok = 0;
  GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    GetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(what) + log;
    DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace zgl
