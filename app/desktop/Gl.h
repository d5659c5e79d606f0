/*
 * Keeps one table of OpenGL functions and expands it to declare, define and load a pointer for
 * each of them. The names drop the gl prefix and live in zgl, so code with "using namespace zgl"
 * writes Clear(...) where plain GL has glClear(...). The pointers start out null and are filled by
 * Load, which has to succeed before CompileStage or other GL work runs, as a call through a null
 * pointer crashes. Load takes the lookup function as a parameter, so this code needs no window
 * library itself.
 */
#pragma once
// OpenGL 3.3 core entry points, loaded at run time through SDL so nothing links libGL directly.
// The web build gets the same calls from WebGL2 (OpenGL ES 3.0), which has them all but DrawBuffer.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// OpenGL ES 3.0 has no glDrawBuffer, so its header brings no pointer type for it and the table
// below would not compile without this one. The signature matches the desktop call, which lets
// shared code such as DrawBuffer(GL_NONE) stay the same. Load points it at a small wrapper over
// glDrawBuffers before it walks the table.
typedef void (*PFNGLDRAWBUFFERPROC)(GLenum buf);
#else
#include <GL/glcorearb.h>
#endif

#include <string>

namespace zgl {

// X is applied to each pair of pointer type and short name, so adding a desktop function takes one
// new line here. With ZGL_DECLARE as X the Clear row becomes "extern PFNGLCLEARPROC Clear;", and
// in Load the same row looks up the string "glClear". The type has to belong to the name: Load
// casts the address without a check, so a wrong pair compiles and then calls with the wrong
// signature. A function absent from OpenGL ES 3.0 also needs a substitute set in Load before the
// table is walked, since Load skips pointers already set.
#define ZGL_FUNCTIONS(X)                                                     \
  X(PFNGLGETSTRINGPROC, GetString)                                           \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                       \
  X(PFNGLGETERRORPROC, GetError)                                             \
  X(PFNGLVIEWPORTPROC, Viewport)                                             \
  X(PFNGLSCISSORPROC, Scissor)                                               \
  X(PFNGLCLEARPROC, Clear)                                                   \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                         \
  X(PFNGLENABLEPROC, Enable)                                                 \
  X(PFNGLDISABLEPROC, Disable)                                               \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                           \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                           \
  X(PFNGLCOLORMASKPROC, ColorMask)                                           \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                           \
  X(PFNGLCULLFACEPROC, CullFace)                                             \
  X(PFNGLFRONTFACEPROC, FrontFace)                                           \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                   \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                       \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                         \
  X(PFNGLFINISHPROC, Finish)                                                 \
  X(PFNGLCREATESHADERPROC, CreateShader)                                     \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                     \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                   \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                       \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                             \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                     \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                   \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                     \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                         \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                       \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                     \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                           \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                   \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                         \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                         \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                           \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                           \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                           \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                           \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                           \
  X(PFNGLUNIFORM1FVPROC, Uniform1fv)                                         \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                         \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                             \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                               \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                               \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                         \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                         \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                         \
  X(PFNGLBUFFERDATAPROC, BufferData)                                         \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                   \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                   \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                       \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)               \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                       \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                         \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                     \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                   \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                       \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                       \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                 \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                         \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                   \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                   \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                   \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                               \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                               \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                         \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                     \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)               \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                 \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                             \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                             \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                       \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                       \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                               \
  X(PFNGLDRAWBUFFERPROC, DrawBuffer)                                         \
  X(PFNGLREADBUFFERPROC, ReadBuffer)

// Extern matters here: more than one source file includes this header, and without it each would
// define its own copy of the pointers and the link would fail on duplicates. The single
// definitions, with their null start values, come from expanding the same table in Gl.cpp.
#define ZGL_DECLARE(type, name) extern type name;
// Runs the whole table through the macro, one declaration per row. The macro is undefined right
// after, which keeps it out of the files that include this header, while ZGL_FUNCTIONS stays
// defined because Gl.cpp expands it again.
ZGL_FUNCTIONS(ZGL_DECLARE)
#undef ZGL_DECLARE

/// Loads every entry point; returns the name of the first missing one, or null when all are there.
const char* Load(void* (*getProc)(const char*));

/// Compiles one shader stage (GLSL 3.30 source; the web build swaps its version line for ES 3.00's);
/// on failure returns 0 and writes the compiler's log (after what) to error.
GLuint CompileStage(GLenum type, const char* source, const char* what, std::string& error);

}  // namespace zgl
