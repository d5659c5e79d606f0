#include "app/desktop/Gl.h"

namespace zgl {

#define ZGL_DEFINE(type, name) type name = nullptr;
ZGL_FUNCTIONS(ZGL_DEFINE)
#undef ZGL_DEFINE

const char* Load(void* (*getProc)(const char*)) {
#define ZGL_LOAD(type, name)                                   \
  name = reinterpret_cast<type>(getProc("gl" #name));          \
  if (!name) return "gl" #name;
  ZGL_FUNCTIONS(ZGL_LOAD)
#undef ZGL_LOAD
  return nullptr;
}

GLuint CompileStage(GLenum type, const char* source, const char* what, std::string& error) {
  GLuint s = CreateShader(type);
  ShaderSource(s, 1, &source, nullptr);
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
