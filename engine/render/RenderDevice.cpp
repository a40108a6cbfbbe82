/*
 * Chooses the drawing back end that suits a window.
 */
#include "engine/render/RenderDevice.h"

#include <cstdio>

#include "engine/render/GLDevice.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Window.h"

namespace qv {

std::unique_ptr<RenderDevice> CreateRenderDevice(const Window& window) {
    if (window.headless() || !window.hasGLContext()) return std::make_unique<NullDevice>();
    auto gl = std::make_unique<GLDevice>();
    // An incomplete GL device is reported but still returned; there is no fallback to the null
    // device here.
    if (!gl->ok()) std::fprintf(stderr, "render: GL device incomplete:\n%s", gl->error().c_str());
    return gl;
}

}  // namespace qv
