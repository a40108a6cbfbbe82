#include "engine/render/FrameReader.h"

#include "engine/render/GLApi.h"

#include "engine/render/GLWorkerContext.h"

namespace qv {

namespace {
// Short waits, so a stop is noticed even if a fence never signals.
constexpr GLuint64 kFenceWaitNs = 50'000'000;
}  // namespace

FrameReader::FrameReader(std::unique_ptr<GLWorkerContext> context) : context_(std::move(context)) {
    if (!context_) return;
    thread_ = std::thread([this] { Run(); });
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return started_; });
}

FrameReader::~FrameReader() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    // The thread has let its context go; these fences were never waited on.
    for (Job& job : pending_)
        if (job.fence) glDeleteSync(static_cast<GLsync>(job.fence));
    context_.reset();
}

void FrameReader::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(job));
    }
    wake_.notify_all();
}

bool FrameReader::TakeDone(Job& job) {
    std::lock_guard lock(mutex_);
    if (done_.empty()) return false;
    job = std::move(done_.front());
    done_.pop_front();
    return true;
}

void FrameReader::Run() {
    const bool current = context_->MakeCurrent();
    if (current) {
        glGenFramebuffers(1, &framebuffer_);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }
    {
        std::lock_guard lock(mutex_);
        ok_ = current;
        started_ = true;
    }
    wake_.notify_all();
    if (!current) return;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
            if (stop_) break;
            job = std::move(pending_.front());
            pending_.pop_front();
        }
        Read(job);
        std::lock_guard lock(mutex_);
        done_.push_back(std::move(job));
    }
    glDeleteFramebuffers(1, &framebuffer_);
    context_->Release();
}

void FrameReader::Read(Job& job) {
    auto fence = static_cast<GLsync>(job.fence);
    job.fence = nullptr;
    GLenum state = GL_TIMEOUT_EXPIRED;
    while (state == GL_TIMEOUT_EXPIRED) {
        state = glClientWaitSync(fence, 0, kFenceWaitNs);
        std::lock_guard lock(mutex_);
        if (stop_) break;
    }
    glDeleteSync(fence);
    if (state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED) return;
    // The attachment is made afresh each time: the main thread resizes textures between jobs.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, job.texture,
                           0);
    job.pixels.resize(static_cast<size_t>(job.width) * job.height * 4);
    // RGBA is the texture's own order: a plain copy, no swizzle per pixel.
    glReadPixels(0, 0, job.width, job.height, GL_RGBA, GL_UNSIGNED_BYTE, job.pixels.data());
    job.ok = glGetError() == GL_NO_ERROR;
}

}  // namespace qv
