#include "engine/render/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileIO.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

// Mesh texture coordinates put (0, 0) at the bottom left of the image; texture rows are
// stored from the top, hence the 1 - v.
const char* kMainVertex = R"(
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

const char* kMainFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
uniform sampler2D uBlob;
uniform vec4 uColor;
uniform vec4 uHorizon;
uniform int uLit;
uniform int uSky;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uProjCount;
uniform mat4 uProj[4];
uniform vec3 uProjDir[4];
uniform float uProjStrength[4];
uniform vec3 uCamPos;
uniform float uShadowDistance;
uniform int uLmOn;
uniform sampler2D uLightmap;
uniform vec4 uLmOrigin;  // plane map's x and y, top map's z, texel size
uniform vec4 uLmSize;    // width, plane rows, top rows, all rows
uniform vec4 uLmDepth;   // the plane map's depth band (near, far), the top map's height base and range
const float kSunShare = 0.4;  // of the ambient light, the part that comes from the sun's side
const float kLeastBaked = 0.3;  // even a cave's back keeps this much of the light, to ride by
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
    float fz = (p.z - uLmOrigin.z) / uLmOrigin.w;
    if (uLmSize.z > 0.0 && n.y > 0.3 && fz >= 0.0 && fz <= uLmSize.z) {
        vec4 top = texture(uLightmap, vec2(u, (uLmSize.y + clamp(fz, 0.5, uLmSize.z - 0.5)) / uLmSize.w));
        float h = uLmDepth.z + (top.b * 65280.0 + top.a * 255.0) / 65535.0 * uLmDepth.w;
        float w = smoothstep(0.3, 0.7, n.y) * (1.0 - smoothstep(0.35, 0.8, abs(p.y - h)));
        light = mix(light, top.rg, w);
    }
    return light;
}
void main() {
    // A sky on a backdrop mesh shades from the horizon colour at its bottom edge to its colour at the top.
    vec4 tint = uSky == 1 ? mix(uHorizon, uColor, clamp(1.0 - vUv.y, 0.0, 1.0)) : uColor;
    vec4 c = texture(uTex, vUv) * tint * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 rgb = c.rgb;
    if (uLit == 1 && uLmOn == 1) {
        vec2 b = mix(vec2(kLeastBaked), vec2(1.0), Baked(vWorld, n));
        rgb = c.rgb * (uAmbient * mix(b.x, b.y, kSunShare) + uLightColor * max(dot(n, -uLightDir), 0.0) * b.y);
    } else if (uLit == 1) {
        rgb = c.rgb * (uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0));
    }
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
    fragColor = vec4(rgb * shade, c.a);
}
)";

const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform sampler2D uTex;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float t = smoothstep(-0.05, 0.45, dir.y);
    vec2 uv = vec2(vNdc.x * 0.5 + 0.5, 0.5 - vNdc.y * 0.5);
    fragColor = mix(uHorizon, uTop, t) * texture(uTex, uv);
}
)";

// Overlay positions are pixels from the top left; its texture coordinates (0, 0) are the
// image's top left.
const char* kOverlayVertex = R"(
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

const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

struct GpuTexture {
    GLuint id = 0;
    std::weak_ptr<bool> owner;
};

// A soft round blob, dark in the middle and fading to nothing at the rim.
std::shared_ptr<Texture> MakeBlob() {
    const int n = 64;
    std::vector<uint8_t> px(static_cast<size_t>(n * n * 4), 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp((1.0f - r) / 0.6f, 0.0f, 1.0f);
            a = a * a * (3.0f - 2.0f * a);
            px[static_cast<size_t>((y * n + x) * 4 + 3)] = static_cast<uint8_t>(a * 255.0f);
        }
    return Texture::FromPixels(n, n, std::move(px), "blob shadow");
}

// Planes of the view frustum (inward normals) from a view-projection matrix.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    bool Visible(const Bounds& b) const {
        for (const auto& p : planes) {
            glm::vec3 n(p);
            float r = std::fabs(n.x) * b.extents.x + std::fabs(n.y) * b.extents.y + std::fabs(n.z) * b.extents.z;
            if (glm::dot(n, b.center) + p.w < -r) return false;
        }
        return true;
    }
};

}  // namespace

GlRenderer::GlRenderer(Runtime& runtime) : runtime_(runtime), alive_(std::make_shared<bool>(true)) {
    // The services drawn from exist before the first frame: a service made while the frame
    // loop walks its subsystems would change the list under it.
    runtime_.Service<RenderScene>();
    runtime_.Service<Overlay>();
}

GlRenderer::~GlRenderer() { Release(); }

void GlRenderer::Release() {
    if (!ready_) return;
    ready_ = false;
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteBuffers(1, &overlayVbo_);
    meshes_.clear();
    mainProgram_.Release();
    skyProgram_.Release();
    overlayProgram_.Release();
    fbo_ = colorRb_ = depthRb_ = emptyVao_ = overlayVao_ = overlayVbo_ = 0;
    targetW_ = targetH_ = 0;
    blob_.reset();
    alive_ = std::make_shared<bool>(true);  // textures uploaded so far belong to the old context
}

bool GlRenderer::Initialise() {
    if (ready_) return true;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    rendererName = renderer ? renderer : "";
    gles = !epoxy_is_desktop_gl();
    header_ = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    Log::Info("Renderer", "GL " + std::string(version ? version : "?") + " on " + rendererName);
    if (!mainProgram_.Build(header_, kMainVertex, kMainFragment, "lit") ||
        !skyProgram_.Build(header_, kSkyVertex, kSkyFragment, "sky") ||
        !overlayProgram_.Build(header_, kOverlayVertex, kOverlayFragment, "overlay"))
        return false;
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    blob_ = MakeBlob();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    ready_ = true;
    return true;
}

void GlRenderer::SetOutputSize(int width, int height) {
    outputW_ = std::max(width, 1);
    outputH_ = std::max(height, 1);
}

void GlRenderer::EnsureTarget(int width, int height) {
    if (fbo_ && width == targetW_ && height == targetH_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colorRb_);
        glGenRenderbuffers(1, &depthRb_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer", "the offscreen target is incomplete");
    targetW_ = width;
    targetH_ = height;
}

GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    auto owner = g.owner.lock();
    if (owner == mesh && g.version == mesh->version() && g.vao) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(24));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(32));
    } else {
        glBindVertexArray(g.vao);
    }
    g.owner = mesh;
    g.version = mesh->version();
    const size_t n = mesh->vertices.size();
    std::vector<float>& data = uploadVertices_;
    data.resize(n * 12);
    for (size_t i = 0; i < n; ++i) {
        float* d = &data[i * 12];
        const glm::vec3& p = mesh->vertices[i];
        glm::vec3 nrm = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 0, -1);
        glm::vec2 t = i < mesh->uv.size() ? mesh->uv[i] : glm::vec2(0.0f);
        glm::vec4 c = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f);
        d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nrm.x, d[4] = nrm.y, d[5] = nrm.z, d[6] = t.x, d[7] = t.y;
        d[8] = c.x, d[9] = c.y, d[10] = c.z, d[11] = c.w;
    }
    std::vector<uint32_t>& indices = uploadIndices_;
    indices.clear();
    g.submeshes.clear();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        size_t start = indices.size();
        const auto& tris = mesh->GetTriangles(s);
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            bool ok = true;
            for (size_t k = 0; k < 3; ++k) ok = ok && tris[i + k] >= 0 && static_cast<size_t>(tris[i + k]) < n;
            if (!ok) continue;  // a bad index would read past the vertex buffer
            for (size_t k = 0; k < 3; ++k) indices.push_back(static_cast<uint32_t>(tris[i + k]));
        }
        g.submeshes.push_back({start * sizeof(uint32_t), static_cast<int>(indices.size() - start)});
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_DYNAMIC_DRAW);
    return &g;
}

GLuint GlRenderer::TextureId(Texture* texture) {
    if (!texture) texture = Texture::White().get();
    auto* holder = static_cast<GpuTexture*>(texture->gpu.get());
    bool ours = holder && holder->owner.lock() == alive_;
    if (ours && texture->gpuVersion == texture->version()) return holder->id;
    if (!ours) {
        auto* made = new GpuTexture;
        glGenTextures(1, &made->id);
        made->owner = alive_;
        texture->gpu = std::shared_ptr<void>(made, [](void* p) {
            auto* h = static_cast<GpuTexture*>(p);
            if (!h->owner.expired()) glDeleteTextures(1, &h->id);
            delete h;
        });
        holder = made;
    }
    glBindTexture(GL_TEXTURE_2D, holder->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    bool linear = texture->filter == Texture::Filter::Linear;
    if (texture->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    texture->mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                     : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = texture->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    texture->gpuVersion = texture->version();
    return holder->id;
}

void GlRenderer::Render() {
    if (!ready_) return;
    auto started = std::chrono::steady_clock::now();
    lastDrawCalls = 0;
    int w = Screen::requestedWidth > 0 ? Screen::requestedWidth : outputW_;
    int h = Screen::requestedHeight > 0 ? Screen::requestedHeight : outputH_;
    Screen::width = w;
    Screen::height = h;
    EnsureTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    auto& scene = runtime_.Service<RenderScene>();
    for (Camera* camera : scene.cameras()) DrawCamera(*camera, scene, w, h);
    DrawOverlay(w, h);

    if (++frame_ % 120 == 0)
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (it->second.owner.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ebo);
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
    lastRenderCpuSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void GlRenderer::DrawCamera(Camera& camera, RenderScene& scene, int targetW, int targetH) {
    int vx = static_cast<int>(camera.rect.x * static_cast<float>(targetW));
    int vy = static_cast<int>(camera.rect.y * static_cast<float>(targetH));
    glViewport(vx, vy, camera.pixelWidth(), camera.pixelHeight());
    glScissor(vx, vy, camera.pixelWidth(), camera.pixelHeight());
    glEnable(GL_SCISSOR_TEST);
    glm::mat4 view = camera.worldToCameraMatrix();
    glm::mat4 viewProj = camera.projectionMatrix() * view;
    glm::vec3 camPos = camera.transform().position();
    glm::vec3 camFwd = camera.transform().forward();

    if (camera.clearFlags == Camera::ClearFlags::Skybox || camera.clearFlags == Camera::ClearFlags::SolidColor) {
        glm::vec4 bg = camera.backgroundColor;
        glClearColor(bg.x, bg.y, bg.z, bg.w);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == Camera::ClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (camera.clearFlags == Camera::ClearFlags::Skybox && camera.skyMaterial) DrawSky(camera, *camera.skyMaterial);

    // Gather this camera's draws.
    Frustum frustum(viewProj);
    // The draw lists keep their room from frame to frame, so a steady scene allocates nothing.
    std::vector<Draw>& opaque = opaque_;
    std::vector<Draw>& transparent = transparent_;
    opaque.clear();
    transparent.clear();
    static Material fallback("Default", Material::Shader::Lit);
    auto depthOf = [&](const Bounds& b) {
        return camera.transparencySortMode == Camera::TransparencySortMode::Orthographic ? glm::dot(b.center - camPos, camFwd)
                                                                                         : glm::length(b.center - camPos);
    };
    int found = 0;
    auto add = [&](const std::shared_ptr<Mesh>& mesh, const glm::mat4& model, const std::shared_ptr<Material>* mats,
                   size_t matCount) {
        if (!mesh || mesh->vertices.empty()) return;
        Bounds b = TransformBounds(mesh->bounds(), model);
        bool hasBounds = mesh->bounds().extents != glm::vec3(0.0f);
        if (hasBounds && !frustum.Visible(b)) return;
        GpuMesh* g = Upload(mesh);
        for (int s = 0; s < static_cast<int>(g->submeshes.size()); ++s) {
            if (g->submeshes[static_cast<size_t>(s)].second == 0) continue;
            Material* m = matCount == 0 ? &fallback : mats[std::min(static_cast<size_t>(s), matCount - 1)].get();
            if (!m) m = &fallback;
            Draw d{g, s, m, model, depthOf(b), found++};
            (m->transparent ? transparent : opaque).push_back(d);
        }
    };
    for (Renderer* r : scene.renderers()) {
        if (r->batched || !r->enabled()) continue;
        if (!((camera.cullingMask >> (r->gameObject().layer & 31)) & 1u)) continue;
        glm::mat4 model(1.0f);
        auto mesh = r->DrawMesh(camera, model);
        add(mesh, model, r->sharedMaterials.data(), r->sharedMaterials.size());
    }
    for (auto& batch : scene.batches()) add(batch.mesh, glm::mat4(1.0f), &batch.material, 1);

    // Ties keep the order the draws were found in (a plain sort needs no scratch memory).
    std::sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        if (a.material != b.material) return a.material < b.material;
        return a.order < b.order;
    });
    std::sort(transparent.begin(), transparent.end(), [](const Draw& a, const Draw& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });

    // Per-camera state of the lit program.
    mainProgram_.Use();
    mainProgram_.Set("uViewProj", viewProj);
    mainProgram_.Set("uTex", 0);
    mainProgram_.Set("uBlob", 1);
    Light* light = scene.light();
    glm::vec3 lightDir = light ? glm::normalize(light->direction()) : glm::vec3(0, -1, 0);
    glm::vec3 lightColor = light ? glm::vec3(light->color) * light->intensity : glm::vec3(0.0f);
    mainProgram_.Set("uLightDir", lightDir);
    mainProgram_.Set("uLightColor", lightColor);
    mainProgram_.Set("uAmbient", glm::vec3(RenderSettings::ambientLight));
    mainProgram_.Set("uCamPos", camPos);
    mainProgram_.Set("uShadowDistance", QualitySettings::shadowDistance);
    static const char* const projNames[4] = {"uProj[0]", "uProj[1]", "uProj[2]", "uProj[3]"};
    static const char* const projDirNames[4] = {"uProjDir[0]", "uProjDir[1]", "uProjDir[2]", "uProjDir[3]"};
    static const char* const projStrengthNames[4] = {"uProjStrength[0]", "uProjStrength[1]", "uProjStrength[2]",
                                                     "uProjStrength[3]"};
    int pc = 0;
    for (Projector* p : scene.projectors()) {
        if (pc == 4) break;
        mainProgram_.Set(projNames[pc], p->viewProjection());
        mainProgram_.Set(projDirNames[pc], glm::normalize(p->transform().forward()));
        mainProgram_.Set(projStrengthNames[pc], p->strength());
        ++pc;
    }
    mainProgram_.Set("uProjCount", pc);
    glActiveTexture(GL_TEXTURE1);
    Texture* blob = blob_.get();
    if (!scene.projectors().empty() && scene.projectors()[0]->material && scene.projectors()[0]->material->mainTexture)
        blob = scene.projectors()[0]->material->mainTexture.get();
    glBindTexture(GL_TEXTURE_2D, TextureId(blob));
    BindLightmap();
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const Draw& d : opaque) DrawOne(d, viewProj);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Draw& d : transparent) DrawOne(d, viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderer::BindLightmap() {
    const LightmapData* baked = LightmapSettings::lightmaps.empty() ? nullptr : &LightmapSettings::lightmaps.front();
    // A map wider than this device can sample is left out (the level draws without it).
    lastLightmapBound = baked && baked->lightmapFar && baked->lightmapFar->width() > 0 &&
                        baked->lightmapFar->width() <= maxTextureSize_ && baked->lightmapFar->height() <= maxTextureSize_;
    mainProgram_.Set("uLmOn", lastLightmapBound ? 1 : 0);
    mainProgram_.Set("uLightmap", 2);
    glActiveTexture(GL_TEXTURE2);
    if (!lastLightmapBound) {
        glBindTexture(GL_TEXTURE_2D, TextureId(nullptr));
        return;
    }
    const LightmapPlacement& p = baked->placement;
    glBindTexture(GL_TEXTURE_2D, TextureId(baked->lightmapFar.get()));
    mainProgram_.Set("uLmOrigin", glm::vec4(p.origin, p.texel));
    mainProgram_.Set("uLmSize", glm::vec4(static_cast<float>(p.width), static_cast<float>(p.planeRows),
                                          static_cast<float>(p.topRows), static_cast<float>(p.planeRows + p.topRows)));
    mainProgram_.Set("uLmDepth", glm::vec4(p.planeDepth, p.heightBase, p.heightRange));
}

void GlRenderer::SetMaterialState(const Material& m) {
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    mainProgram_.Set("uColor", m.color());
    mainProgram_.Set("uLit", m.shader == Material::Shader::Lit ? 1 : 0);
    mainProgram_.Set("uSky", m.shader == Material::Shader::Sky ? 1 : 0);
    mainProgram_.Set("uHorizon", m.HasProperty("_HorizonColor") ? m.GetColor("_HorizonColor") : m.color());
    mainProgram_.Set("uTexScale", m.mainTextureScale);
    glBindTexture(GL_TEXTURE_2D, TextureId(m.mainTexture.get()));
}

void GlRenderer::DrawOne(const Draw& d, const glm::mat4&) {
    SetMaterialState(*d.material);
    mainProgram_.Set("uModel", d.model);
    mainProgram_.Set("uNormalMat", glm::mat3(glm::transpose(glm::inverse(d.model))));
    glBindVertexArray(d.mesh->vao);
    const auto& [offset, count] = d.mesh->submeshes[static_cast<size_t>(d.submesh)];
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset));
    ++lastDrawCalls;
}

void GlRenderer::DrawSky(Camera& camera, const Material& sky) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    skyProgram_.Use();
    skyProgram_.Set("uInvViewProj", glm::inverse(camera.projectionMatrix() * camera.worldToCameraMatrix()));
    skyProgram_.Set("uTop", sky.color());
    skyProgram_.Set("uHorizon", sky.HasProperty("_HorizonColor") ? sky.GetColor("_HorizonColor") : sky.color());
    skyProgram_.Set("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(sky.mainTexture.get()));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++lastDrawCalls;
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawOverlay(int width, int height) {
    auto& calls = runtime_.Service<Overlay>().Collect();
    if (calls.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    overlayProgram_.Use();
    overlayProgram_.Set("uScreen", glm::vec2(static_cast<float>(width), static_cast<float>(height)));
    overlayProgram_.Set("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    for (const auto& call : calls) {
        if (call.vertices.empty()) continue;
        if (call.clip) {
            const glm::vec4& c = *call.clip;
            if (c.z <= 0.0f || c.w <= 0.0f) continue;  // nothing shows through an empty clip
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<int>(std::floor(c.x)), height - static_cast<int>(std::ceil(c.y + c.w)),
                      static_cast<int>(std::ceil(c.z)), static_cast<int>(std::ceil(c.w)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureId(call.texture.get()));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.vertices.size() * sizeof(OverlayVertex)),
                     call.vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(call.vertices.size() / 3 * 3));
        ++lastDrawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlRenderer::Present() {
    if (!ready_ || !fbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, targetW_, targetH_, 0, 0, outputW_, outputH_, GL_COLOR_BUFFER_BIT,
                      targetW_ == outputW_ && targetH_ == outputH_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> GlRenderer::ReadPixels(int& width, int& height) {
    width = targetW_;
    height = targetH_;
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!ready_ || !fbo_) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run from the bottom; images from the top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = px.data() + static_cast<size_t>(y) * row;
        uint8_t* b = px.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return px;
}

bool GlRenderer::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    auto px = ReadPixels(w, h);
    if (px.empty()) {
        Log::Error("Renderer", "no frame has been drawn to save as " + path);
        return false;
    }
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // a screenshot is opaque
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, px.data(), w * 4) || !FileIO::WriteWholeFileAtomic(path, png)) {
        Log::Error("Renderer", "cannot write the screenshot " + path);
        return false;
    }
    Log::Info("Renderer", "screenshot saved to " + path);
    return true;
}

}  // namespace engine
