/*
 * Bakes sky and sun visibility into one RGBA image by casting rays against the level's triangles.
 * Bake sizes the maps from the ground's bounds, lets threads fill them row by row, blurs them and
 * packs them with the plane map above the top map. The lookups at the end read that image back, so
 * their row order and height coding must match the packing loops. Randomness comes from hashing a
 * texel's index, which keeps the result independent of how the threads share the rows.
 */
#include "tools/lightmap/LightmapBaker.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "game/scenes/LevelLightmap.h"

namespace dirtline::lightmap {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kSkyReach = 25.0f;       // metres: what is farther shades nothing
constexpr float kSunReach = 80.0f;
constexpr float kGroundBounce = 0.3f;    // light from below the horizon, against the sky's 1
constexpr float kSunRadius = 0.055f;     // the sun's disc (tangent of its angle), wide for soft edges
constexpr float kSurfaceOffset = 0.02f;  // rays start this far off the surface
constexpr float kHeadroom = 12.0f;       // metres of air baked above the highest ground
constexpr float kMargin = 2.0f;          // metres baked beyond the ground's ends and below its bottom
constexpr float kInFront = 60.0f;        // the plane map looks for surfaces from this far in front
// The bake only records this z range in the placement; no ray here uses it.
constexpr float kPlaneNear = -3.0f, kPlaneFar = 2.0f;

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Keeps the hash's upper 24 bits and divides by 2^24. A float holds such values exactly, so the
// result stays in 0 to 1 and cannot round up to 1.
float Random(uint32_t seed, uint32_t i) { return static_cast<float>(Hash(seed * 0x9E3779B9U + i) >> 8) / 16777216.0f; }

// Fills t and b with two unit vectors at right angles to n and to each other; n must be unit
// length. A nearly vertical n is crossed with x instead of y, as crossing it with y would give
// almost nothing to normalize.
void Basis(const glm::vec3& n, glm::vec3& t, glm::vec3& b) {
    const glm::vec3 other = std::fabs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    t = glm::normalize(glm::cross(other, n));
    b = glm::cross(n, t);
}

// Holds references, so the tracer and the settings must outlive it. Its methods are const and keep
// no state, which lets the worker threads share one.
struct Baker {
    const TriangleTracer& scene;
    const BakeSettings& settings;
    glm::vec3 toSun;

    // The share of its sky a point sees, cosine weighted over the hemisphere about n.
    float Sky(const glm::vec3& p, const glm::vec3& n, uint32_t seed) const {
        glm::vec3 t, b;
        Basis(n, t, b);
        // The rays form a square grid, so the count is rounded: 10 asked for gives side 3 and 9
        // rays, and 0 still gives one.
        const int side = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<float>(settings.skyRays)))));
        const int count = side * side;
        float seen = 0.0f, all = 0.0f;
        const glm::vec3 from = p + n * kSurfaceOffset;
        for (int i = 0; i < count; ++i) {
            // One jittered sample per grid cell spreads the rays better than free random ones.
            // With side 3, ray 5 lies in row 1, column 2: u1 from 1/3 to 2/3, u2 from 2/3 to 1.
            const float u1 = (static_cast<float>(i / side) + Random(seed, 2u * static_cast<uint32_t>(i))) / static_cast<float>(side);
            const float u2 = (static_cast<float>(i % side) + Random(seed, 2u * static_cast<uint32_t>(i) + 1u)) / static_cast<float>(side);
            const float r = std::sqrt(u1), phi = 2.0f * kPi * u2;
            // A point spread evenly over the unit disc and lifted onto the hemisphere is already
            // cosine weighted, so no cosine appears in the weight below.
            const glm::vec3 d = glm::normalize(t * (r * std::cos(phi)) + b * (r * std::sin(phi)) + n * std::sqrt(std::max(0.0f, 1.0f - u1)));
            const float weight = d.y >= 0.0f ? 1.0f : kGroundBounce;
            all += weight;
            if (!scene.Occluded(from, d, 1e-3f, kSkyReach)) seen += weight;
        }
        // Dividing by the weight of the rays cast makes an unblocked point 1 whichever way it
        // faces. With 5 rays above the horizon and 4 below, all is 6.2; blocking the lower four
        // leaves 5 / 6.2, about 0.81.
        return all > 0.0f ? seen / all : 1.0f;
    }

    // The share of the sun's disc a point sees; none on a surface turned away from it.
    float Sun(const glm::vec3& p, const glm::vec3& n, uint32_t seed) const {
        if (glm::dot(n, toSun) <= 0.0f) return 0.0f;
        glm::vec3 t, b;
        Basis(toSun, t, b);
        const glm::vec3 from = p + n * kSurfaceOffset;
        int seen = 0;
        const int count = std::max(1, settings.sunRays);
        for (int i = 0; i < count; ++i) {
            // Evenly over the disc: a golden-angle spiral, turned by the texel's own angle.
            const float r = kSunRadius * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
            // One random turn serves the whole spiral, so neighbouring texels differ in noise
            // rather than showing the same banding.
            const float phi = static_cast<float>(i) * 2.39996323f + 2.0f * kPi * Random(seed, 1000u);
            const glm::vec3 d = glm::normalize(toSun + t * (r * std::cos(phi)) + b * (r * std::sin(phi)));
            if (!scene.Occluded(from, d, 1e-3f, kSunReach)) ++seen;
        }
        return static_cast<float>(seen) / static_cast<float>(count);
    }

    // The surface the camera sees at (x, y) near the riding plane: the front of whatever
    // solid holds the point (x, y, 0), or that point itself, in the open, facing up.
    // Returns whether the point is inside a solid.
    bool PlanePoint(float x, float y, glm::vec3& p, glm::vec3& n) const {
        // The ray runs from z = -60 and ends at z = 0, so the solids entered but not left by then
        // are those holding the point. A slab from z = -1 to 5 is entered at t = 59 and not left;
        // one from -10 to -5 is left at t = 55 and does not count.
        const glm::vec3 origin(x, y, -kInFront), dir(0, 0, 1);
        int depth = 0;
        float t = 0.0f, entry = 0.0f;
        glm::vec3 entryNormal(0, 0, -1);
        for (int k = 0; k < 64; ++k) {
            auto hit = scene.First(origin, dir, t, kInFront);
            if (!hit) break;
            const glm::vec3& facing = scene.triangle(hit->triangle).normal;
            if (facing.z < 0.0f) {
                // Only the step from open air into a solid sets the entry, so overlapping solids
                // keep the frontmost face.
                if (depth++ == 0) entry = hit->t, entryNormal = facing;
            } else if (depth > 0) {
                --depth;
            }
            // Steps just past the hit so that the next search does not find the same face again.
            t = hit->t + 1e-4f;
        }
        if (depth > 0) {
            p = origin + dir * entry;
            n = entryNormal;
            return true;
        }
        p = glm::vec3(x, y, 0.0f);
        n = glm::vec3(0, 1, 0);
        return false;
    }
};

// A 3 x 3 binomial blur of a map's two channels, to settle the noise of the ray counts. Texels
// mix only with texels of their own kind (the open air and the faces of solids in the plane
// map, ground and no ground in the top map), so a shadow never bleeds across an edge.
void Blur(std::vector<glm::vec2>& map, const std::vector<uint8_t>& kind, int w, int h) {
    const auto index = [w](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x); };
    auto pass = [&](const std::vector<glm::vec2>& from, std::vector<glm::vec2>& to, int dx, int dy) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t self = index(x, y);
                // The weights are 1-2-1, divided by what was really added. If a texel at 1.0 has a
                // like neighbour at 0.4 and its other neighbour is of another kind, it becomes 2.4
                // / 3 = 0.8.
                glm::vec2 sum = 2.0f * from[self];
                float weight = 2.0f;
                for (int side : {-1, 1}) {
                    const int nx = x + side * dx, ny = y + side * dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || kind[index(nx, ny)] != kind[self]) continue;
                    sum += from[index(nx, ny)];
                    weight += 1.0f;
                }
                to[self] = sum / weight;
            }
    };
    std::vector<glm::vec2> tmp(map.size());
    // Across into tmp, then down back into map: a pass must not write to the map it reads, or it
    // would mix in texels already blurred.
    pass(map, tmp, 1, 0);
    pass(tmp, map, 0, 1);
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// Returns the unit direction the sunlight travels, downward in each case; Bake negates it to point
// at the sun. Sky types without a case of their own share the default.
glm::vec3 SunTravelFor(int skyType) {
    switch (skyType) {
        case 2: return glm::normalize(glm::vec3(0.15f, -1.0f, 0.3f));   // the canyon's high sun
        case 3: return glm::normalize(glm::vec3(0.7f, -1.0f, 0.5f));    // the ranch's low evening sun
        case 4: return glm::normalize(glm::vec3(-0.4f, -1.0f, 0.45f));  // the peaks' morning sun
        default: return glm::normalize(glm::vec3(0.35f, -1.0f, 0.45f));
    }
}

std::string LightmapPathFor(const std::string& levelPath) { return LevelLightmap::PathFor(levelPath); }

// Expects some ground, since the maps' extent comes from its bounds; FromLevelFile returns no
// geometry without it.
BakedLightmap Bake(const LevelGeometry& geometry, const BakeSettings& settings) {
    // Shading is traced against everything, but the top map's surface is looked up in the ground
    // alone, so a prop standing there shades the ground and does not replace it.
    const TriangleTracer scene(geometry.occluders);
    const TriangleTracer ground(geometry.ground);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const Triangle& t : geometry.ground)
        for (const glm::vec3& p : {t.a, t.b, t.c}) lo = glm::min(lo, p), hi = glm::max(hi, p);

    const float texel = settings.texel;
    BakedLightmap out;
    engine::LightmapPlacement& place = out.info.placement;
    place.texel = texel;
    // Snaps the corner down to a whole multiple of the texel. With a texel of 0.5 and ground from
    // x = -9.9, -11.9 becomes -12.
    place.origin = glm::vec3(std::floor((lo.x - kMargin) / texel) * texel, std::floor((lo.y - kMargin) / texel) * texel,
                             std::floor(lo.z / texel) * texel);
    place.width = std::clamp(static_cast<int>(std::ceil((hi.x + kMargin - place.origin.x) / texel)), 1,
                             engine::LightmapFile::kMaxWidth);
    // The top map's rows are settled first, at most a quarter of the limit, because the plane map
    // may use only what they leave.
    place.topRows = std::clamp(static_cast<int>(std::ceil((hi.z - place.origin.z) / texel)), 1, engine::LightmapFile::kMaxRows / 4);
    place.planeRows = std::clamp(static_cast<int>(std::ceil((hi.y + kHeadroom - place.origin.y) / texel)), 1,
                                 engine::LightmapFile::kMaxRows - place.topRows);
    place.heightBase = place.origin.y;
    place.heightRange = static_cast<float>(place.planeRows) * texel;
    place.planeDepth = {kPlaneNear, kPlaneFar};
    out.info.source = engine::LightmapFile::SourceHashText(geometry.sourceHash);

    const Baker baker{scene, settings, -SunTravelFor(geometry.skyType)};
    const int w = place.width, planeRows = place.planeRows, topRows = place.topRows;
    std::vector<glm::vec2> plane(static_cast<size_t>(w) * static_cast<size_t>(planeRows));
    // Bytes rather than vector<bool>, whose packed bits could not be written by several threads at
    // once.
    std::vector<uint8_t> inSolid(plane.size(), 0);
    std::vector<glm::vec2> top(static_cast<size_t>(w) * static_cast<size_t>(topRows), glm::vec2(1.0f));
    std::vector<float> heights(top.size(), 0.0f);
    std::vector<uint8_t> hasTop(top.size(), 0);

    // Rows are handed out one at a time; each texel's rays depend only on its own place.
    std::atomic<int> next{0};
    const int jobs = planeRows + topRows;
    auto work = [&] {
        // The atomic counter gives each row to one thread, so no two write the same texel and the
        // maps need no lock.
        for (int row = next++; row < jobs; row = next++) {
            for (int i = 0; i < w; ++i) {
                const float x = place.origin.x + (static_cast<float>(i) + 0.5f) * texel;
                if (row < planeRows) {
                    const float y = place.origin.y + (static_cast<float>(row) + 0.5f) * texel;
                    // Plane texels take even seeds and top texels odd ones, so the two maps do not
                    // share noise.
                    const uint32_t seed = static_cast<uint32_t>(row * w + i) * 2u;
                    glm::vec3 p, n;
                    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(i);
                    inSolid[at] = baker.PlanePoint(x, y, p, n) ? 1 : 0;
                    plane[at] = {baker.Sky(p, n, seed), baker.Sun(p, n, seed)};
                } else {
                    const int k = row - planeRows;
                    const float z = place.origin.z + (static_cast<float>(k) + 0.5f) * texel;
                    const uint32_t seed = static_cast<uint32_t>(k * w + i) * 2u + 1u;
                    const glm::vec3 from(x, hi.y + 1.0f, z);
                    // Starts 1 m above the highest ground and reaches 1 m below the lowest: for
                    // ground from y = -5 to 0, from 1 down 7 m to -6.
                    auto hit = ground.First(from, glm::vec3(0, -1, 0), 0.0f, hi.y - lo.y + 2.0f);
                    if (!hit) continue;
                    const glm::vec3& facing = ground.triangle(hit->triangle).normal;
                    // Faces steeper than about 78 degrees do not count as a top; the texel keeps
                    // full light and stays marked as having no ground.
                    if (facing.y < 0.2f) continue;
                    const glm::vec3 p = from - glm::vec3(0, hit->t, 0);
                    const size_t at = static_cast<size_t>(k) * static_cast<size_t>(w) + static_cast<size_t>(i);
                    top[at] = {baker.Sky(p, facing, seed), baker.Sun(p, facing, seed)};
                    heights[at] = p.y;
                    hasTop[at] = 1;
                }
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, which the clamp raises to 1.
    // The calling thread does a share too, so the pool holds one fewer.
    int threads = settings.threads > 0 ? settings.threads : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The blur reads neighbouring rows, so all of them must be finished first.
    for (auto& t : pool) t.join();

    Blur(plane, inSolid, w, planeRows);
    Blur(top, hasTop, w, topRows);

    const int rows = planeRows + topRows;
    // The fill of 255 also serves as the plane map's alpha, which its loop leaves alone.
    out.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(rows) * 4, 255);
    for (int j = 0; j < planeRows; ++j)
        for (int i = 0; i < w; ++i) {
            const glm::vec2 v = plane[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)];
            // The plane map is stored with its highest row first, so j = 0, the lowest, lands in
            // image row planeRows - 1. The top map below it is not flipped.
            uint8_t* px = &out.rgba[(static_cast<size_t>(planeRows - 1 - j) * static_cast<size_t>(w) + static_cast<size_t>(i)) * 4];
            px[0] = Byte(v.x);
            px[1] = Byte(v.y);
            px[2] = 0;
        }
    for (int k = 0; k < topRows; ++k)
        for (int i = 0; i < w; ++i) {
            const size_t at = static_cast<size_t>(k) * static_cast<size_t>(w) + static_cast<size_t>(i);
            uint8_t* px = &out.rgba[(static_cast<size_t>(planeRows + k) * static_cast<size_t>(w) + static_cast<size_t>(i)) * 4];
            const glm::vec2 v = hasTop[at] ? top[at] : glm::vec2(1.0f);
            const float h = hasTop[at] ? (heights[at] - place.heightBase) / place.heightRange : 0.0f;
            // The height is stored as a 16-bit fraction of the range, high byte in blue and low
            // byte in alpha. A fraction of 0.5 becomes 32768, bytes 128 and 0.
            const auto h16 = static_cast<uint32_t>(std::lround(std::clamp(h, 0.0f, 1.0f) * 65535.0f));
            px[0] = Byte(v.x);
            px[1] = Byte(v.y);
            px[2] = static_cast<uint8_t>(h16 >> 8);
            px[3] = static_cast<uint8_t>(h16 & 0xFFu);
        }
    return out;
}

glm::vec2 BakedLightmap::PlaneAt(float x, float y) const {
    const engine::LightmapPlacement& p = info.placement;
    // floor rather than a plain cast, which would round -0.5 up to 0 and take a point just outside
    // for the first column. Points off the map count as fully lit.
    const int i = static_cast<int>(std::floor((x - p.origin.x) / p.texel));
    const int j = static_cast<int>(std::floor((y - p.origin.y) / p.texel));
    if (i < 0 || i >= p.width || j < 0 || j >= p.planeRows) return glm::vec2(1.0f);
    const uint8_t* px = &rgba[(static_cast<size_t>(p.planeRows - 1 - j) * static_cast<size_t>(p.width) + static_cast<size_t>(i)) * 4];
    return glm::vec2(px[0], px[1]) / 255.0f;
}

glm::vec2 BakedLightmap::TopAt(float x, float z) const {
    const engine::LightmapPlacement& p = info.placement;
    const int i = static_cast<int>(std::floor((x - p.origin.x) / p.texel));
    const int k = static_cast<int>(std::floor((z - p.origin.z) / p.texel));
    if (i < 0 || i >= p.width || k < 0 || k >= p.topRows) return glm::vec2(1.0f);
    const uint8_t* px = &rgba[(static_cast<size_t>(p.planeRows + k) * static_cast<size_t>(p.width) + static_cast<size_t>(i)) * 4];
    return glm::vec2(px[0], px[1]) / 255.0f;
}

// Returns false and leaves height untouched when the point is off the map.
bool BakedLightmap::TopHeightAt(float x, float z, float& height) const {
    const engine::LightmapPlacement& p = info.placement;
    const int i = static_cast<int>(std::floor((x - p.origin.x) / p.texel));
    const int k = static_cast<int>(std::floor((z - p.origin.z) / p.texel));
    if (i < 0 || i >= p.width || k < 0 || k >= p.topRows) return false;
    const uint8_t* px = &rgba[(static_cast<size_t>(p.planeRows + k) * static_cast<size_t>(p.width) + static_cast<size_t>(i)) * 4];
    // Undoes the packing: bytes 128 and 0 give 32768 / 65535, about half the range above
    // heightBase.
    height = p.heightBase + static_cast<float>(px[2] * 256 + px[3]) / 65535.0f * p.heightRange;
    return true;
}

}  // namespace dirtline::lightmap
