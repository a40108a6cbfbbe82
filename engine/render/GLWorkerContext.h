#pragma once
// A second GL context that shares textures, buffers and fences with the window's,
// for one worker thread: the frame reader copies pixels there, so the copy costs
// the frame loop nothing. FBOs and VAOs are not shared between contexts.
#include <memory>

namespace qv {

class GLWorkerContext {
public:
    // Made on the main thread while the window's context is current; it stays
    // current afterwards. Null when the platform cannot share contexts.
    static std::unique_ptr<GLWorkerContext> Create(void* sdlWindow, void* mainContext);
    ~GLWorkerContext();  // main thread, after the worker has released it
    GLWorkerContext(const GLWorkerContext&) = delete;
    GLWorkerContext& operator=(const GLWorkerContext&) = delete;

    // On the worker thread: makes the context current there, or lets it go.
    bool MakeCurrent();
    void Release();

private:
    GLWorkerContext(void* window, void* context) : window_(window), context_(context) {}
    void* window_;   // SDL_Window
    void* context_;  // SDL_GLContext
};

}  // namespace qv
