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

}  // namespace zgl
