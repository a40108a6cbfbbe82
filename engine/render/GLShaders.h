#pragma once
// Sources of the GL device's programs, in the common ground of GLSL 3.30 and
// GLSL ES 3.00; they carry no #version line: Compile puts the back end's first.
namespace qv::GLShaders {

// "#version 330 core" on a desktop, "#version 300 es" with precisions in a page.
extern const char* const Prelude;

extern const char* const WorldVertex;
extern const char* const WorldFragment;
extern const char* const SkyVertex;
extern const char* const SkyFragment;
extern const char* const ParticleVertex;
extern const char* const ParticleFragment;
extern const char* const UIVertex;
extern const char* const UIFragment;

}  // namespace qv::GLShaders
