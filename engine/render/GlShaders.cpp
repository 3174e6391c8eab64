/*
 * Holds the GLSL text of the surface, sky and overlay programs and turns a set of feature bits
 * into the #define lines that choose what a surface program compiles. None of the sources carries
 * a #version line, so a version header has to come first, then the defines, then the source.
 * Vertex outputs and fragment inputs pair up by name and must change together. The sky reads no
 * vertex attributes: gl_VertexID 0, 1 and 2 become the corners (-1, -1), (3, -1) and (-1, 3), one
 * triangle that covers the screen.
 */
#include "engine/render/GlShaders.h"

namespace engine::glshaders {

// Each bit adds its line independently, except that baked light needs the lit bit. The fragment
// source tests these names with #ifdef, so a name changed here without the same change there
// silently drops the feature. Zero gives an empty string: plain tint times vertex colour.
std::string SurfaceDefines(unsigned features) {
    std::string d;
    if (features & kLit) d += "#define LIT 1\n";
    // The BAKED branch comes before the LIT one in the shader and does the sun and ambient sum
    // itself, so it must not appear for an unlit draw. Features 2 therefore give the same text as
    // 0, and 3 gives LIT and BAKED.
    if ((features & kLit) && (features & kBaked)) d += "#define BAKED 1\n";
    if (features & kSkyTint) d += "#define SKY_TINT 1\n";
    if (features & kTextured) d += "#define TEXTURED 1\n";
    if (features & kShadowed) d += "#define SHADOWED 1\n";
    // Read only inside the BAKED part of the shader; without baked light it changes no pixel.
    if (features & kFacesUp) d += "#define FACES_UP 1\n";
    return d;
}

// Mesh texture coordinates put (0, 0) at the bottom left of the image; texture rows are
// stored from the top, hence the 1 - v.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec2 uTexScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vColor = aColor;
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = vec2(aUv.x * uTexScale.x, 1.0 - aUv.y * uTexScale.y);
    gl_Position = uViewProj * w;
}
)";

// In the lightmap the plane map's rows come first, its highest row on top, then the top map's.
// Rows are clamped half a texel inside their own map so linear filtering never blends the two:
// with 100 plane rows, fy = 0 reads row 99.5. The top map's b and a are the high and low byte of a
// 16-bit height, so bytes 128 and 0 mean 32768 / 65535, about half the range. Sky 1 and sun 0
// become 1 and 0.3 after kLeastBaked, leaving 0.6 * 1 + 0.4 * 0.3 = 0.72 of the ambient. Light and
// shadows never touch alpha.
const char* const kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
uniform sampler2D uBlob;
uniform vec4 uColor;
uniform vec4 uHorizon;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uProjCount;
uniform mat4 uProj[4];
uniform vec3 uProjDir[4];
uniform float uProjStrength[4];
uniform vec3 uCamPos;
uniform float uShadowDistance;
uniform sampler2D uLightmap;
uniform vec4 uLmOrigin;  // plane map's x and y, top map's z, texel size
uniform vec4 uLmSize;    // width, plane rows, top rows, all rows
uniform vec4 uLmDepth;   // the plane map's depth band (near, far), the top map's height base and range
const float kSunShare = 0.4;  // of the ambient light, the part that comes from the sun's side
const float kLeastBaked = 0.3;  // even a cave's back keeps this much of the light, to ride by
#ifdef BAKED
// The baked light (sky, sun) at a point: 1 where nothing was in the way, and outside the maps.
// The plane map lights the riding plane's depths; a surface facing up that lies on the ground
// the top map was baked on takes the top map's texel there instead.
vec2 Baked(vec3 p, vec3 n) {
    vec2 light = vec2(1.0);
    float fx = (p.x - uLmOrigin.x) / uLmOrigin.w;
    if (fx < 0.0 || fx > uLmSize.x) return light;
    float u = fx / uLmSize.x;
    float fy = (p.y - uLmOrigin.y) / uLmOrigin.w;
    if (fy >= 0.0 && fy <= uLmSize.y) {
        float band = smoothstep(uLmDepth.x - 2.0, uLmDepth.x, p.z) * (1.0 - smoothstep(uLmDepth.y, uLmDepth.y + 2.0, p.z));
        float v = clamp(uLmSize.y - fy, 0.5, uLmSize.y - 0.5) / uLmSize.w;
        light = mix(vec2(1.0), texture(uLightmap, vec2(u, v)).rg, band);
    }
#ifdef FACES_UP
    // Only where the normal points up (n.y > 0.3) and within 0.8 m of the baked ground's
    // height (LightmapPlacement::kTopReach); a draw whose normals all point level or down
    // never comes here.
    float fz = (p.z - uLmOrigin.z) / uLmOrigin.w;
    if (uLmSize.z > 0.0 && n.y > 0.3 && fz >= 0.0 && fz <= uLmSize.z) {
        vec4 top = texture(uLightmap, vec2(u, (uLmSize.y + clamp(fz, 0.5, uLmSize.z - 0.5)) / uLmSize.w));
        float h = uLmDepth.z + (top.b * 65280.0 + top.a * 255.0) / 65535.0 * uLmDepth.w;
        float w = smoothstep(0.3, 0.7, n.y) * (1.0 - smoothstep(0.35, 0.8, abs(p.y - h)));
        light = mix(light, top.rg, w);
    }
#endif
    return light;
}
#endif
void main() {
#ifdef SKY_TINT
    // A sky on a backdrop mesh shades from the horizon colour at its bottom edge to its colour at the top.
    vec4 tint = mix(uHorizon, uColor, clamp(1.0 - vUv.y, 0.0, 1.0));
#else
    vec4 tint = uColor;
#endif
#ifdef TEXTURED
    vec4 c = texture(uTex, vUv) * tint * vColor;
#else
    vec4 c = tint * vColor;
#endif
    vec3 rgb = c.rgb;
#if defined(LIT) || defined(SHADOWED)
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#endif
#if defined(BAKED)
    vec2 b = mix(vec2(kLeastBaked), vec2(1.0), Baked(vWorld, n));
    rgb = c.rgb * (uAmbient * mix(b.x, b.y, kSunShare) + uLightColor * max(dot(n, -uLightDir), 0.0) * b.y);
#elif defined(LIT)
    rgb = c.rgb * (uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0));
#endif
#ifdef SHADOWED
    float shade = 1.0;
    float camFade = clamp((uShadowDistance - distance(uCamPos, vWorld)) / max(uShadowDistance * 0.1, 0.001), 0.0, 1.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= uProjCount) break;
        vec4 p = uProj[i] * vec4(vWorld, 1.0);
        vec3 q = p.xyz / p.w;
        if (abs(q.x) <= 1.0 && abs(q.y) <= 1.0 && q.z >= -1.0 && q.z <= 1.0 && dot(n, uProjDir[i]) < 0.0) {
            float a = texture(uBlob, q.xy * 0.5 + 0.5).a;
            float depthFade = 1.0 - smoothstep(0.6, 1.0, q.z * 0.5 + 0.5);
            shade *= 1.0 - uProjStrength[i] * a * depthFade * camFade;
        }
    }
    rgb *= shade;
#endif
    fragColor = vec4(rgb, c.a);
}
)";

// The sky fills the screen behind everything: a triangle at the far plane, drawn after the
// opaque scene with the depth test, so only the pixels nothing else covers are shaded. The
// two ends of each pixel's view ray are linear across the screen, so the vertices give them.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec2 vNdc;
out vec4 vNear;
out vec4 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    vNear = uInvViewProj * vec4(p, -1.0, 1.0);
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The division by w has to happen here, per pixel, because the undivided ends interpolate linearly
// but their quotients do not. The gradient follows the ray's height: horizon colour up to dir.y =
// -0.05, an even mix at 0.2, top colour from 0.45. The texture is pinned to the screen instead,
// its top row at the top edge, so it does not turn with the camera.
const char* const kSkyFragment = R"(
in vec2 vNdc;
in vec4 vNear;
in vec4 vFar;
out vec4 fragColor;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform sampler2D uTex;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
    float t = smoothstep(-0.05, 0.45, dir.y);
#ifdef TEXTURED
    vec2 uv = vec2(vNdc.x * 0.5 + 0.5, 0.5 - vNdc.y * 0.5);
    fragColor = mix(uHorizon, uTop, t) * texture(uTex, uv);
#else
    fragColor = mix(uHorizon, uTop, t);
#endif
}
)";

// Overlay positions are pixels from the top left; its texture coordinates (0, 0) are the
// image's top left.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Always samples uTex, so a plain coloured shape needs a white texture bound; alpha is multiplied
// along with the colour.
const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

}  // namespace engine::glshaders
