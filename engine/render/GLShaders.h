#pragma once
// GLSL 3.30 sources of the GL device's programs.
namespace qv::GLShaders {

extern const char* const WorldVertex;
extern const char* const WorldFragment;
extern const char* const SkyVertex;
extern const char* const SkyFragment;
extern const char* const ParticleVertex;
extern const char* const ParticleFragment;
extern const char* const UIVertex;
extern const char* const UIFragment;

}  // namespace qv::GLShaders
