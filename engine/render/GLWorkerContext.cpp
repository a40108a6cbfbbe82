/*
 * Creates a second context over the same SDL window, then hands the window back to the main
 * context before returning the object.
 */
#include "engine/render/GLWorkerContext.h"

#include <SDL2/SDL.h>

namespace qv {

std::unique_ptr<GLWorkerContext> GLWorkerContext::Create(void* sdlWindow, void* mainContext) {
    if (!sdlWindow || !mainContext) return nullptr;
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);  // becomes current
    // The attribute is global SDL state, so it is reset or later contexts would share too.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(mainContext));
    // Tested only after the main context is restored, so a failed creation leaves the caller
    // drawing as before.
    if (!context) return nullptr;
    return std::unique_ptr<GLWorkerContext>(new GLWorkerContext(window, context));
}

GLWorkerContext::~GLWorkerContext() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

bool GLWorkerContext::MakeCurrent() {
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_),
                              static_cast<SDL_GLContext>(context_)) == 0;
}

void GLWorkerContext::Release() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
}

}  // namespace qv
