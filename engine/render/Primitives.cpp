#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"

namespace engine::Primitives {
namespace {

struct Builder {
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<int> tri;

    int Add(const glm::vec3& p, const glm::vec3& normal, const glm::vec2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // A flat rectangle centred at c spanning +-u and +-v, where cross(u, v) is its outward normal.
    void Face(const glm::vec3& c, const glm::vec3& u, const glm::vec3& w) {
        glm::vec3 normal = glm::normalize(glm::cross(u, w));
        int a = Add(c - u - w, normal, {0, 0});
        int b = Add(c + u - w, normal, {1, 0});
        int d = Add(c + u + w, normal, {1, 1});
        int e = Add(c - u + w, normal, {0, 1});
        tri.insert(tri.end(), {a, b, d, a, d, e});
    }
    // The part of Face(c, u, w) inside the box lo..hi, where u and w each lie along one axis.
    // A corner that is not cut is placed as Face places it; a cut corner lies on the cut
    // exactly, so two parts cut along the same plane meet without a gap.
    void FacePart(const glm::vec3& c, const glm::vec3& u, const glm::vec3& w, const glm::vec3& lo, const glm::vec3& hi) {
        const int ua = AxisOf(u), wa = AxisOf(w), na = 3 - ua - wa;
        if (c[na] < lo[na] || c[na] > hi[na]) return;
        // Along an edge vector e, the face runs from s = -1 (c - e) to s = 1 (c + e).
        struct Span {
            float from = -1.0f, to = 1.0f;  // the part's ends in s
            bool fromCut = false, toCut = false;
            float fromAt = 0.0f, toAt = 0.0f;  // where a cut end lies on the axis
        };
        auto span = [&](const glm::vec3& e, int axis) {
            Span out;
            const bool rising = e[axis] > 0.0f;
            const float sLo = (lo[axis] - c[axis]) / e[axis], sHi = (hi[axis] - c[axis]) / e[axis];
            const float a = rising ? sLo : sHi, b = rising ? sHi : sLo;
            if (a > -1.0f) out.from = a, out.fromCut = true, out.fromAt = rising ? lo[axis] : hi[axis];
            if (b < 1.0f) out.to = b, out.toCut = true, out.toAt = rising ? hi[axis] : lo[axis];
            return out;
        };
        const Span su = span(u, ua), sw = span(w, wa);
        if (!(su.from < su.to) || !(sw.from < sw.to)) return;
        const glm::vec3 normal = glm::normalize(glm::cross(u, w));
        auto add = [&](bool uEnd, bool wEnd) {
            const float s = uEnd ? 1.0f : -1.0f, t = wEnd ? 1.0f : -1.0f;
            glm::vec3 p = c + s * u + t * w;
            const float ps = uEnd ? su.to : su.from, pt = wEnd ? sw.to : sw.from;
            if (uEnd ? su.toCut : su.fromCut) p[ua] = uEnd ? su.toAt : su.fromAt;
            if (wEnd ? sw.toCut : sw.fromCut) p[wa] = wEnd ? sw.toAt : sw.fromAt;
            return Add(p, normal, {(ps + 1.0f) * 0.5f, (pt + 1.0f) * 0.5f});
        };
        int a = add(false, false);
        int b = add(true, false);
        int d = add(true, true);
        int e = add(false, true);
        tri.insert(tri.end(), {a, b, d, a, d, e});
    }
    static int AxisOf(const glm::vec3& e) { return e.x != 0.0f ? 0 : (e.y != 0.0f ? 1 : 2); }
    // A point of a profile in the (radius, y) half plane with its normal there.
    struct ProfilePoint {
        float r, y, nr, ny, t;
    };
    // Turns a profile about the y axis. Walking the profile in its order, the outward side
    // is to the right of the walk (as the winding rule wants); rings of radius 0 are poles.
    void Lathe(const std::vector<ProfilePoint>& profile, int segments) {
        segments = std::max(segments, 3);
        int base = static_cast<int>(v.size());
        int cols = segments + 1;
        for (const auto& p : profile)
            for (int j = 0; j <= segments; ++j) {
                float a = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
                float c = std::cos(a), s = std::sin(a);
                Add({p.r * c, p.y, p.r * s}, glm::normalize(glm::vec3(p.nr * c, p.ny, p.nr * s)),
                    {static_cast<float>(j) / static_cast<float>(segments), p.t});
            }
        for (size_t i = 0; i + 1 < profile.size(); ++i)
            for (int j = 0; j < segments; ++j) {
                int a = base + static_cast<int>(i) * cols + j;  // (i, j)
                int up = a + cols;                               // (i + 1, j)
                int next = a + 1;                                // (i, j + 1)
                int upNext = up + 1;                             // (i + 1, j + 1)
                if (profile[i].r > 0.0f) tri.insert(tri.end(), {a, up, next});
                if (profile[i + 1].r > 0.0f) tri.insert(tri.end(), {up, upNext, next});
            }
    }
    std::shared_ptr<Mesh> Finish() {
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = std::move(v);
        mesh->normals = std::move(n);
        mesh->uv = std::move(uv);
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(tri, 0);
        mesh->RecalculateBounds();
        return mesh;
    }
};

using P = Builder::ProfilePoint;

// Flat disc at height y: facing up when `up`, else down.
std::vector<P> Disc(float radius, float y, bool up) {
    if (up) return {{radius, y, 0, 1, 1}, {0, y, 0, 1, 0}};
    return {{0, y, 0, -1, 0}, {radius, y, 0, -1, 1}};
}

}  // namespace

std::shared_ptr<Mesh> Box(const glm::vec3& size) {
    Builder b;
    glm::vec3 h = size * 0.5f;
    glm::vec3 X(h.x, 0, 0), Y(0, h.y, 0), Z(0, 0, h.z);
    b.Face(X, Y, Z);
    b.Face(-X, Z, Y);
    b.Face(Y, Z, X);
    b.Face(-Y, X, Z);
    b.Face(Z, X, Y);
    b.Face(-Z, Y, X);
    return b.Finish();
}

std::shared_ptr<Mesh> BoxPart(const glm::vec3& size, const glm::vec3& lo, const glm::vec3& hi) {
    Builder b;
    glm::vec3 h = size * 0.5f;
    glm::vec3 X(h.x, 0, 0), Y(0, h.y, 0), Z(0, 0, h.z);
    b.FacePart(X, Y, Z, lo, hi);
    b.FacePart(-X, Z, Y, lo, hi);
    b.FacePart(Y, Z, X, lo, hi);
    b.FacePart(-Y, X, Z, lo, hi);
    b.FacePart(Z, X, Y, lo, hi);
    b.FacePart(-Z, Y, X, lo, hi);
    return b.Finish();
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) { return Tube(radius, 0.0f, height, segments); }

std::shared_ptr<Mesh> Tube(float outerRadius, float innerRadius, float height, int segments) {
    Builder b;
    float h = height * 0.5f;
    if (innerRadius <= 0.0f) {
        b.Lathe(Disc(outerRadius, -h, false), segments);
        b.Lathe({{outerRadius, -h, 1, 0, 0}, {outerRadius, h, 1, 0, 1}}, segments);
        b.Lathe(Disc(outerRadius, h, true), segments);
    } else {
        b.Lathe({{innerRadius, -h, 0, -1, 0}, {outerRadius, -h, 0, -1, 1}}, segments);  // bottom ring
        b.Lathe({{outerRadius, -h, 1, 0, 0}, {outerRadius, h, 1, 0, 1}}, segments);     // outer wall
        b.Lathe({{outerRadius, h, 0, 1, 0}, {innerRadius, h, 0, 1, 1}}, segments);      // top ring
        b.Lathe({{innerRadius, h, -1, 0, 0}, {innerRadius, -h, -1, 0, 1}}, segments);   // inner wall
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings) {
    Builder b;
    rings = std::max(rings, 2);
    float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
    std::vector<P> profile;
    auto cap = [&](float from, float to, float offset) {
        for (int i = 0; i <= rings; ++i) {
            float phi = from + (to - from) * static_cast<float>(i) / static_cast<float>(rings);
            float c = std::cos(phi), s = std::sin(phi);
            if (i == 0 && from < 0.0f) c = 0.0f;   // exact pole
            if (i == rings && to > 0.0f) c = 0.0f;
            float y = offset + radius * s;
            if (!profile.empty() && profile.back().y == y && profile.back().r == radius * c) continue;  // a sphere's equator
            profile.push_back({radius * c, y, c, s, (y + half + radius) / (2.0f * (half + radius))});
        }
    };
    cap(-Mathf::PI * 0.5f, 0.0f, -half);
    cap(0.0f, Mathf::PI * 0.5f, half);
    b.Lathe(profile, segments);
    return b.Finish();
}

std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings) { return Capsule(radius, 2.0f * radius, segments, std::max(rings / 2, 2)); }

std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    Builder b;
    minorSegments = std::max(minorSegments, 3);
    std::vector<P> profile;
    for (int i = 0; i <= minorSegments; ++i) {
        float psi = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(minorSegments);
        float c = std::cos(psi), s = std::sin(psi);
        profile.push_back({majorRadius + minorRadius * c, minorRadius * s, c, s,
                           static_cast<float>(i) / static_cast<float>(minorSegments)});
    }
    b.Lathe(profile, majorSegments);
    return b.Finish();
}

std::shared_ptr<Mesh> Quad(const glm::vec2& size) {
    Builder b;
    b.Face(glm::vec3(0), glm::vec3(0, size.y * 0.5f, 0), glm::vec3(size.x * 0.5f, 0, 0));
    // Face() puts uv (0,0) at -u-v; flip so u runs along +x and v up.
    for (auto& t : b.uv) t = {t.y, t.x};
    return b.Finish();
}

}  // namespace engine::Primitives
