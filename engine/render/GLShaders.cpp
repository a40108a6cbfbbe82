/*
 * Holds the GLSL text of four programs, for the world, the sky, particles and the UI, each a
 * vertex and a fragment string. World and particle vertices go through eye space, where a shared
 * macro bends them, and pass their depth on for a second macro to fog. The sky and the UI use
 * neither. The macros are string literals spliced in between the others, so each declares its own
 * uniforms ahead of its function. The out names of a vertex string must match the in names of its
 * fragment string, or the program will not link.
 */
#include "engine/render/GLShaders.h"

namespace qv::GLShaders {

#ifdef __EMSCRIPTEN__
// GLSL ES gives fragment shaders no default float precision, so the shared sources would not
// compile without these lines. The #version line has to come first in the joined source.
const char* const Prelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n";
#else
const char* const Prelude = "#version 330 core\n";
#endif

// Shared by everything placed in the world: the eye-space bend of the curved world.
#define QV_BEND                                                                \
    "uniform vec4 uCurve;\n" /* bend x, bend y (pre-scaled), bias x, bias y */ \
    "uniform int uBend;\n"                                                     \
    "vec4 Bend(vec4 eye) {\n"                                                  \
    "    if (uBend == 1) {\n"                                                  \
    "        vec2 o = max(vec2(0.0), vec2(-eye.z) - uCurve.zw);\n"             \
    "        eye.xy += uCurve.xy * o * o;\n"                                   \
    "    }\n"                                                                  \
    "    return eye;\n"                                                        \
    "}\n"

// The factor f is 1 up to the start distance and 0 from the end on: with start 20 and end 100, a
// depth of 60 gives 40 / 80 = 0.5. The 1e-4 floor avoids a division by zero when start and end are
// equal. Additive draws fade to black instead of to the fog colour, since adding that colour would
// brighten what lies behind them.
#define QV_FOG                                                                        \
    "uniform int uFogOn;\n"                                                           \
    "uniform vec4 uFogColor;\n"                                                       \
    "uniform vec2 uFog;\n" /* start, end */                                           \
    "uniform int uAdditive;\n"                                                        \
    "vec3 Fog(vec3 c, float depth) {\n"                                               \
    "    if (uFogOn == 0) return c;\n"                                                \
    "    float f = clamp((uFog.y - depth) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);\n" \
    "    return uAdditive == 1 ? c * f : mix(uFogColor.rgb, c, f);\n"                 \
    "}\n"

// The model matrix arrives as four column attributes, so it can differ per instance. Depth is
// taken before the bend, which moves only x and y by the square of the distance past the bias:
// with bend 0.001, bias 10 and eye z -30, the shift is 0.001 * 20 * 20 = 0.4. Points nearer than
// the bias stay put. Dividing the normal by the squared column lengths and then multiplying by the
// matrix leaves one over the scale: for scale 2, 2 / 4 = 0.5. The 1e-12 floor covers a zero scale.
const char* const WorldVertex =
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUV;\n"
    "layout(location = 3) in vec4 aColor;\n"
    "layout(location = 4) in vec4 aM0;\n"
    "layout(location = 5) in vec4 aM1;\n"
    "layout(location = 6) in vec4 aM2;\n"
    "layout(location = 7) in vec4 aM3;\n"
    "layout(location = 8) in vec4 aTint;\n"
    "uniform mat4 uView;\n"
    "uniform mat4 uProj;\n"
    "uniform vec4 uTexST;\n" QV_BEND
    "out vec3 vNormal;\n"
    "out vec2 vUV;\n"
    "out vec4 vColor;\n"
    "out float vDepth;\n"
    "void main() {\n"
    "    mat4 model = mat4(aM0, aM1, aM2, aM3);\n"
    "    vec4 eye = uView * (model * vec4(aPos, 1.0));\n"
    "    vDepth = -eye.z;\n"
    "    gl_Position = uProj * Bend(eye);\n"
    // Inverse transpose of a rotate-scale matrix without building the inverse.
    "    vec3 s2 = vec3(dot(aM0.xyz, aM0.xyz), dot(aM1.xyz, aM1.xyz), dot(aM2.xyz, aM2.xyz));\n"
    "    vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-12)));\n"
    "    vUV = aUV * uTexST.xy + uTexST.zw;\n"
    "    vColor = aColor * aTint;\n"
    "}\n";

// The alpha test comes first, so discarded pixels skip the lighting. Its comparison is strict: a
// cutoff of 0 keeps even alpha 0. The normal is normalised here because scaling and interpolation
// change its length, and it is turned round on back faces so both sides can be lit. uLightDir is
// the way the light travels, hence the minus sign. Fog comes last, so the light does not tint the
// fog colour.
const char* const WorldFragment =
    "in vec3 vNormal;\n"
    "in vec2 vUV;\n"
    "in vec4 vColor;\n"
    "in float vDepth;\n"
    "uniform sampler2D uTex;\n"
    "uniform vec4 uColor;\n"
    "uniform int uLit;\n"
    "uniform float uCutoff;\n"
    "uniform vec3 uLightDir;\n"
    "uniform vec3 uLightColor;\n"
    "uniform vec3 uAmbient;\n" QV_FOG
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec4 base = uColor * vColor * texture(uTex, vUV);\n"
    "    if (base.a < uCutoff) discard;\n"
    "    vec3 c = base.rgb;\n"
    "    if (uLit == 1) {\n"
    "        vec3 n = normalize(vNormal);\n"
    "        if (!gl_FrontFacing) n = -n;\n"
    "        float ndl = max(dot(n, -uLightDir), 0.0);\n"
    "        c *= uAmbient + uLightColor * ndl;\n"
    "    }\n"
    "    fragColor = vec4(Fog(c, vDepth), base.a);\n"
    "}\n";

// Makes one triangle from gl_VertexID alone, with no vertex attributes: ids 0, 1 and 2 give
// (-1,-1), (3,-1) and (-1,3), which covers the screen without a diagonal seam. With z equal to w
// the depth is 1, the far plane, so a strict less-than test against a depth buffer cleared to 1
// would reject it.
const char* const SkyVertex =
    "out vec2 vNdc;\n"
    "void main() {\n"
    "    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;\n"
    "    vNdc = p;\n"
    "    gl_Position = vec4(p, 1.0, 1.0);\n"
    "}\n";

const char* const SkyFragment =
    "in vec2 vNdc;\n"
    "uniform vec3 uRight;\n"
    "uniform vec3 uUp;\n"
    "uniform vec3 uForward;\n"
    "uniform float uTanY;\n"
    "uniform float uAspect;\n"
    "uniform float uRotation;\n"
    "uniform vec4 uTop;\n"
    "uniform vec4 uHorizon;\n"
    "uniform vec4 uGround;\n"
    "uniform vec4 uSun;\n"
    "uniform float uSunSize;\n"
    "uniform float uClouds;\n"
    "uniform float uExposure;\n"
    "uniform int uHasTex;\n"
    "uniform sampler2D uTex;\n"
    "uniform vec4 uTint;\n"
    "out vec4 fragColor;\n"
    "float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }\n"
    "float Noise(vec2 p) {\n"
    "    vec2 i = floor(p), f = fract(p);\n"
    "    vec2 u = f * f * (3.0 - 2.0 * f);\n"
    "    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), u.x),\n"
    "               mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), u.x), u.y);\n"
    "}\n"
    "float Fbm(vec2 p) {\n"
    "    float v = 0.0, a = 0.5;\n"
    "    for (int i = 0; i < 4; ++i) { v += a * Noise(p); p = p * 2.03 + 17.0; a *= 0.5; }\n"
    "    return v;\n"
    "}\n"
    "void main() {\n"
    "    vec3 dir = normalize(uForward + vNdc.x * uTanY * uAspect * uRight + vNdc.y * uTanY * "
    "uUp);\n"
    "    float cs = cos(uRotation), sn = sin(uRotation);\n"
    "    vec3 d = vec3(cs * dir.x - sn * dir.z, dir.y, sn * dir.x + cs * dir.z);\n"
    "    vec3 c;\n"
    "    if (uHasTex == 1) {\n"
    "        vec2 uv = vec2(atan(d.x, d.z) / 6.2831853 + 0.5, asin(clamp(d.y, -1.0, 1.0)) / "
    "3.1415927 + 0.5);\n"
    "        c = texture(uTex, uv).rgb * uTint.rgb;\n"
    "    } else {\n"
    "        float y = d.y;\n"
    "        c = y >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(y, 0.55))\n"
    "                     : mix(uHorizon.rgb, uGround.rgb, pow(min(-y * 4.0, 1.0), 0.6));\n"
    "        vec3 sunDir = normalize(vec3(0.0, 0.33, 1.0));\n"
    "        float sd = max(dot(d, sunDir), 0.0);\n"
    "        c += uSun.rgb * (pow(sd, 12.0) * 0.35 + smoothstep(1.0 - uSunSize, 1.0 - uSunSize * "
    "0.6, sd));\n"
    "        if (y > 0.0 && uClouds > 0.0) {\n"
    "            vec2 p = d.xz / (y + 0.12) * 1.6;\n"
    "            float n = Fbm(p);\n"
    "            float k = smoothstep(0.75 - uClouds * 0.35, 0.95, n) * smoothstep(0.0, 0.18, y);\n"
    "            c = mix(c, mix(vec3(1.0), uHorizon.rgb, 0.25), k * 0.85);\n"
    "        }\n"
    "        c *= uTint.rgb;\n"
    "    }\n"
    "    fragColor = vec4(c * uExposure, 1.0);\n"
    "}\n";

// Ids 0 to 3 give the corners (-1,-1), (1,-1), (-1,1) and (1,1), the order of a triangle strip.
// Only the centre is bent; the corners are added afterwards in eye space, so the quad faces the
// camera and keeps its shape. Corners run from -1 to 1, so half of aSize makes aSize the full edge
// length. The angle is in radians, counter-clockwise.
const char* const ParticleVertex =
    "layout(location = 0) in vec3 aCenter;\n"
    "layout(location = 1) in float aSize;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "layout(location = 3) in float aRotation;\n"
    "uniform mat4 uView;\n"
    "uniform mat4 uProj;\n" QV_BEND
    "out vec2 vUV;\n"
    "out vec4 vColor;\n"
    "out float vDepth;\n"
    "void main() {\n"
    "    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;\n"
    "    vec4 eye = Bend(uView * vec4(aCenter, 1.0));\n"
    "    float c = cos(aRotation), s = sin(aRotation);\n"
    "    eye.xy += mat2(c, s, -s, c) * corner * (0.5 * aSize);\n"
    "    vDepth = -eye.z;\n"
    "    gl_Position = uProj * eye;\n"
    "    vUV = corner * 0.5 + 0.5;\n"
    "    vColor = aColor;\n"
    "}\n";

const char* const ParticleFragment =
    "in vec2 vUV;\n"
    "in vec4 vColor;\n"
    "in float vDepth;\n"
    "uniform sampler2D uTex;\n"
    "uniform vec4 uColor;\n" QV_FOG
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec4 c = uColor * vColor * texture(uTex, vUV);\n"
    "    fragColor = vec4(Fog(c.rgb, vDepth), c.a);\n"
    "}\n";

// Positions are in the units of uScreen with the origin at the bottom left: 0 maps to -1 and
// uScreen to 1. Integer outputs must be flat, so a triangle takes its clip and fill from one
// vertex, and all its vertices should carry the same values. aClip and aFill need integer
// attribute pointers.
const char* const UIVertex =
    "layout(location = 0) in vec2 aPos;\n"
    "layout(location = 1) in vec2 aUV;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "layout(location = 3) in ivec4 aClip;\n"
    "layout(location = 4) in uint aFill;\n"  // fed unsigned bytes
    "uniform vec2 uScreen;\n"
    "out vec2 vUV;\n"
    "out vec4 vColor;\n"
    "flat out ivec4 vClip;\n"
    "flat out int vFill;\n"
    "void main() {\n"
    "    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);\n"
    "    vUV = aUV;\n"
    "    vColor = aColor;\n"
    "    vClip = aClip;\n"
    "    vFill = int(aFill);\n"
    "}\n";

// The clip holds left, bottom, right and top in framebuffer pixels, the last two exclusive. Pixel
// centres lie at .5, so 10 to 20 keeps 10.5 to 19.5, ten columns. Fill 0 samples the image with
// normalised coordinates; fill 1 takes texels and divides by the current atlas size, so a resize
// does not rescale them; other values leave the plain colour.
const char* const UIFragment =
    "in vec2 vUV;\n"
    "in vec4 vColor;\n"
    "flat in ivec4 vClip;\n"
    "flat in int vFill;\n"
    "uniform sampler2D uImage;\n"
    "uniform sampler2D uGlyphs;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec2 p = gl_FragCoord.xy;\n"
    "    if (p.x < float(vClip.x) || p.y < float(vClip.y) || p.x >= float(vClip.z) ||\n"
    "        p.y >= float(vClip.w)) discard;\n"
    "    vec4 c = vColor;\n"
    "    if (vFill == 0) c *= texture(uImage, vUV);\n"
    "    else if (vFill == 1) c *= texture(uGlyphs, vUV / vec2(textureSize(uGlyphs, 0)));\n"
    "    fragColor = c;\n"
    "}\n";

}  // namespace qv::GLShaders
