/*
 * Looks the HTTP service up in the current world on every call and forwards to its client, so a
 * null request means no world or no such system.
 */
#include "engine/platform/HttpSystem.h"

#include "engine/core/World.h"

namespace qv {

HttpSystem* HttpSystem::Current() {
    World* w = World::Current();
    return w ? w->GetSystem<HttpSystem>() : nullptr;
}

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, bool wantPicture) {
    HttpSystem* s = HttpSystem::Current();
    return s ? s->client().Get(url, wantPicture) : nullptr;
}

std::shared_ptr<HttpRequest> Http::Post(const std::string& url, const HttpForm& form) {
    HttpSystem* s = HttpSystem::Current();
    return s ? s->client().Post(url, form) : nullptr;
}

}  // namespace qv
