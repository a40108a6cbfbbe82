#pragma once
// The GL entry points: GLEW's on a desktop, the GLES 3.0 (WebGL2) headers in a page.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif
