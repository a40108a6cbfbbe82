#include "engine/render/FrameGrabber.h"

#include "engine/render/GLApi.h"

#include <cstring>

#include "engine/render/FrameReader.h"
#include "engine/render/GLWorkerContext.h"

namespace qv {

FrameGrabber::FrameGrabber(std::unique_ptr<GLWorkerContext> worker) {
    if (!worker) return;
    auto reader = std::make_unique<FrameReader>(std::move(worker));
    if (!reader->ok()) return;
    // A first copy, for two reasons: the driver builds its copy path on first use (a
    // software GL compiles a shader, some tens of ms), paid here when recording starts
    // rather than in a frame; and a driver that cannot copy the back buffer into an
    // RGBA8 texture says so now, so the mapped read-back is used instead.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    Slot& slot = slots_[0];
    PrepareTexture(slot, 2, 2);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, slot.framebuffer);
    glBlitFramebuffer(0, 0, 2, 2, 0, 0, 2, 2, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glFinish();
    if (glGetError() == GL_NO_ERROR) reader_ = std::move(reader);
}

FrameGrabber::~FrameGrabber() {
    reader_.reset();  // joins the thread before its textures go
    for (Slot& s : slots_) {
        if (s.buffer) glDeleteBuffers(1, &s.buffer);
        if (s.framebuffer) glDeleteFramebuffers(1, &s.framebuffer);
        if (s.texture) glDeleteTextures(1, &s.texture);
    }
}

void FrameGrabber::Reset() {
    ++generation_;  // threaded reads still running are dropped when they come back
    if (reader_) return;
    for (Slot& s : slots_) s.pending = false;
}

void FrameGrabber::Keep(std::vector<uint8_t>&& storage) {
    if (storage.capacity() > 0 && spare_.size() < kRing) spare_.push_back(std::move(storage));
}

bool FrameGrabber::Grab(int width, int height, std::vector<uint8_t>& out, int* outWidth,
                        int* outHeight) {
    if (width <= 0 || height <= 0) return false;
    return reader_ ? GrabThreaded(width, height, out, outWidth, outHeight)
                   : GrabMapped(width, height, out, outWidth, outHeight);
}

void FrameGrabber::PrepareTexture(Slot& slot, int width, int height) {
    if (!slot.texture) {
        glGenTextures(1, &slot.texture);
        glGenFramebuffers(1, &slot.framebuffer);
    }
    if (slot.width == width && slot.height == height) return;
    glBindTexture(GL_TEXTURE_2D, slot.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, slot.framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.texture,
                           0);
    slot.width = width;
    slot.height = height;
}

bool FrameGrabber::GrabThreaded(int width, int height, std::vector<uint8_t>& out, int* outWidth,
                                int* outHeight) {
    std::vector<uint8_t> storage = std::move(out);
    out = {};
    bool got = false;
    FrameReader::Job done;
    while (!got && reader_->TakeDone(done)) {
        slots_[done.slot].pending = false;
        if (done.ok && done.generation == generation_) {
            out = std::move(done.pixels);
            *outWidth = done.width;
            *outHeight = done.height;
            got = true;
        } else {
            Keep(std::move(done.pixels));
        }
    }
    if (storage.capacity() == 0 && !spare_.empty()) {
        storage = std::move(spare_.back());
        spare_.pop_back();
    }

    const int index = next_;
    Slot& slot = slots_[index];
    // The reader is behind: this frame is skipped and the next picture fills its time.
    if (slot.pending) {
        Keep(std::move(storage));
        return got;
    }
    next_ = (next_ + 1) % kRing;
    PrepareTexture(slot, width, height);
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, slot.framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();  // the reader's context waits on the fence: it must reach the GPU
    if (!fence) {
        Keep(std::move(storage));
        return got;
    }
    FrameReader::Job job;
    job.slot = index;
    job.texture = slot.texture;
    job.fence = fence;
    job.width = width;
    job.height = height;
    job.generation = generation_;
    job.pixels = std::move(storage);
    slot.pending = true;
    reader_->Post(std::move(job));
    return got;
}

bool FrameGrabber::GrabMapped(int width, int height, std::vector<uint8_t>& out, int* outWidth,
                              int* outHeight) {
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
    // RGBA needs no swizzle in a software GL (BGRA costs it about a third more).
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    slot.pending = true;
    return got;
}

}  // namespace qv
