#include "engine/render/FrameGrabber.h"

#include <GL/glew.h>

#include <cstring>

namespace qv {

FrameGrabber::~FrameGrabber() {
    for (Slot& s : slots_)
        if (s.buffer) glDeleteBuffers(1, &s.buffer);
}

void FrameGrabber::Reset() {
    for (Slot& s : slots_) s.pending = false;
}

bool FrameGrabber::Grab(int width, int height, std::vector<uint8_t>& out, int* outWidth,
                        int* outHeight) {
    if (width <= 0 || height <= 0) return false;
    Slot& slot = slots_[next_];
    next_ = (next_ + 1) % kRing;
    bool got = false;
    const size_t bytes = static_cast<size_t>(width) * height * 4;

    // The oldest read sits in the slot about to be reused: collect it first.
    if (slot.pending && slot.buffer) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
        const size_t size = static_cast<size_t>(slot.width) * slot.height * 4;
        if (const void* data = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0,
                                                static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT)) {
            out.resize(size);
            std::memcpy(out.data(), data, size);
            glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
            *outWidth = slot.width;
            *outHeight = slot.height;
            got = true;
        }
        slot.pending = false;
    }

    if (!slot.buffer) glGenBuffers(1, &slot.buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    if (slot.width != width || slot.height != height) {
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
        slot.width = width;
        slot.height = height;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // BGRA is the framebuffer's own order on most drivers: the copy needs no swizzle.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    slot.pending = true;
    return got;
}

}  // namespace qv
