#pragma once
// The GLSL sources of the GL renderer. The surface shader comes in variants: a software
// rasteriser runs every branch of a shader for every fragment, so each draw gets a program
// holding only the work its material and place need (light, baked light, sky tint, texture,
// blob shadows). Every variant gives the pixels the full shader would give for that draw.
#include <string>

namespace engine::glshaders {

// Bits of a surface variant.
enum SurfaceFeature : unsigned {
    kLit = 1u,        // the directional and ambient light
    kBaked = 2u,      // the level's baked lightmap (lit surfaces only)
    kSkyTint = 4u,    // the vertical gradient of a sky material
    kTextured = 8u,   // a main texture is read (without one the texture is plain white)
    kShadowed = 16u,  // blob projectors reach the draw
    kFacesUp = 32u,   // some of its surface may face up, so the lightmap's ground-top map applies
};
constexpr unsigned kSurfaceVariants = 64;

// The #define lines that pick a variant's features, put after the version header.
std::string SurfaceDefines(unsigned features);

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace engine::glshaders
