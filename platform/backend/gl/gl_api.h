#pragma once

// The OpenGL ES 3.0 subset both builds use, from the header each toolchain has: WebGL 2 through
// Emscripten's GLES3 header, desktop GL 3.3 core through the core-profile header (whose entry points the
// system's libGL exports).
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
