#pragma once
// Registers every scene the executable can start in.
namespace qv {
void RegisterAllScenes();
void RegisterRenderCheckScene();
}  // namespace qv
