/*
 * Runs each scene's own registration function; the render check scene is registered here.
 */
#include "content/scenes/Scenes.h"

namespace qv {

void RegisterAllScenes() {
    RegisterRenderCheckScene();
}

}  // namespace qv
