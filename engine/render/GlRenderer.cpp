/*
 * Draws the scene into an offscreen framebuffer, then copies that picture to the window or reads
 * it back as pixels. Initialise has to succeed with the GL context current before Render does any
 * work, and Present and the read-back methods use whatever target the last Render left. For each
 * camera, Render culls, uploads, sorts and draws, and it puts the overlay on top at the end.
 * Values shared by a camera's draws sit in cameraState_, and each surface shader variant receives
 * them when it is first used in that camera's pass. Release drops the GL objects and replaces the
 * alive_ token, so that a later Initialise can start afresh in another context.
 */
#include "engine/render/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/FileIO.h"
#include "engine/render/Camera.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Letterbox.h"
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

// The GL side of a Texture, stored behind its untyped gpu pointer. The owner is a weak link to the
// renderer's alive_ token; once it expires, the id belongs to a context that is gone and may be
// neither bound nor deleted.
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
            // Pixel centres map to the range -1 to 1, so column 0 of 64 lies at about -0.984 and
            // column 63 at 0.984.
            float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            // Alpha is full up to a radius of 0.4 and zero from 1 outwards. At 0.7 the ramp gives
            // 0.5, the smoothing below keeps it at 0.5, and the byte stored is 127. The colour
            // bytes stay 0, which is black.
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
        // After the transpose, t[i] is row i of the matrix. A point is inside when -w <= x <= w,
        // so row 3 plus row 0 gives the left plane and row 3 minus row 0 the right one; y and z
        // follow in the same way, with GL's depth range of -w to w.
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Rejects a box only when it lies wholly behind one plane. With the normal along x and an
    // extent of 2, a centre 1.5 behind the plane still passes and one 2.5 behind does not. A box
    // near a corner of the frustum can pass while being outside, which costs a draw but loses
    // nothing from the picture.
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

// Needs the context current, since it deletes GL objects. The ready_ flag makes a second call do
// nothing, as when the destructor follows an explicit Release. Textures held elsewhere are not
// deleted here; their weak owners expire when the token is replaced at the end.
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
    for (GlProgram& p : surfaces_) p.Release();
    surfaceFailed_.fill(false);
    surfaceCameraPass_.fill(0);
    current_ = nullptr;
    // This value matches no variant, so the next UseSurface cannot take its early return and keep
    // a released program.
    currentFeatures_ = ~0u;
    for (GlProgram& p : skyPrograms_) p.Release();
    overlayProgram_.Release();
    fbo_ = colorRb_ = depthRb_ = emptyVao_ = overlayVao_ = overlayVbo_ = 0;
    targetW_ = targetH_ = 0;
    // Goes before the token is replaced: if this is the blob's last holder, the texture's deleter
    // still sees a living owner and frees the GL name.
    blob_.reset();
    alive_ = std::make_shared<bool>(true);  // textures uploaded so far belong to the old context
}

// Call with the context current. A second call returns at once, and a failed build leaves ready_
// false, so Render and Present do nothing.
bool GlRenderer::Initialise() {
    if (ready_) return true;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    rendererName = renderer ? renderer : "";
    gles = !epoxy_is_desktop_gl();
    header_ = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    Log::Info("Renderer", "GL " + std::string(version ? version : "?") + " on " + rendererName);
    // The shader with every part is built now, so a driver that cannot build it is known at
    // once; the variants follow as draws first need them.
    constexpr unsigned kFull = glshaders::kSurfaceVariants - 1;
    // The chain stops at the first program that fails. The two sky programs are indexed by whether
    // the sky has a texture, which is how DrawSky picks between them.
    if (!Surface(kFull) ||
        !skyPrograms_[0].Build(header_ + glshaders::SurfaceDefines(0), glshaders::kSkyVertex, glshaders::kSkyFragment, "sky") ||
        !skyPrograms_[1].Build(header_ + glshaders::SurfaceDefines(glshaders::kTextured), glshaders::kSkyVertex,
                               glshaders::kSkyFragment, "textured sky") ||
        !overlayProgram_.Build(header_, glshaders::kOverlayVertex, glshaders::kOverlayFragment, "overlay"))
        return false;
    // The sky triangle reads no vertex buffer, yet a core profile refuses to draw without a vertex
    // array bound.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Each attribute remembers the buffer bound at this moment, so DrawOverlay can refill
    // overlayVbo_ without describing the layout again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    blob_ = MakeBlob();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    ready_ = true;
    return true;
}

// A zero or negative size becomes 1, so the letterbox and the target never start from an empty
// window.
void GlRenderer::SetOutputSize(int width, int height) {
    outputW_ = std::max(width, 1);
    outputH_ = std::max(height, 1);
}

// Keeps one target and gives its renderbuffers new storage only when the size changes. The old
// picture is lost then, which does no harm in Render because it clears straight afterwards. The
// size is recorded even if the target is incomplete, so the error is logged once for each change
// and not on every frame.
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

// Returns the GL copy of a mesh, refilling it when the mesh has a new version. The pointer goes
// into the draw lists while later uploads still insert, so meshes_ must be a container whose
// elements stay where they are.
GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& g = meshes_[mesh.get()];
    auto owner = g.owner.lock();
    // The key is a bare address, which a new mesh can inherit from a freed one, perhaps with the
    // same version number. Comparing the owner catches that; the GL objects are then reused with
    // new contents.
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
        // A vertex is 12 floats, or 48 bytes: position at byte 0, normal at 12, texture
        // coordinates at 24 and colour at 32. The packing loop below must keep to the same layout.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(24));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 48, reinterpret_cast<void*>(32));
    } else {
        // The element buffer binding is part of the vertex array, so this also selects the right
        // target for the index upload at the end.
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
        // Attributes that are shorter than the vertex list are filled in: a normal along -z,
        // texture coordinate 0 and white.
        glm::vec3 nrm = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 0, -1);
        glm::vec2 t = i < mesh->uv.size() ? mesh->uv[i] : glm::vec2(0.0f);
        glm::vec4 c = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f);
        d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nrm.x, d[4] = nrm.y, d[5] = nrm.z, d[6] = t.x, d[7] = t.y;
        d[8] = c.x, d[9] = c.y, d[10] = c.z, d[11] = c.w;
    }
    std::vector<uint32_t>& indices = uploadIndices_;
    indices.clear();
    g.submeshes.clear();
    g.submeshFacesUp.clear();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        size_t start = indices.size();
        const auto& tris = mesh->GetTriangles(s);
        bool up = false;
        // One or two indices left over at the end make no triangle and are dropped.
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            bool ok = true;
            for (size_t k = 0; k < 3; ++k) ok = ok && tris[i + k] >= 0 && static_cast<size_t>(tris[i + k]) < n;
            if (!ok) continue;  // a bad index would read past the vertex buffer
            for (size_t k = 0; k < 3; ++k) {
                const auto v = static_cast<size_t>(tris[i + k]);
                indices.push_back(static_cast<uint32_t>(v));
                // Float 4 of a vertex is its normal's y, so one upward normal among the triangles
                // kept marks the whole submesh as facing up.
                up = up || data[v * 12 + 4] > 0.0f;
            }
        }
        // The offset is in bytes, as glDrawElements wants it: a submesh starting at index 36 is
        // stored as 144. A submesh with no usable triangle is still recorded, with a count of 0,
        // so that submesh numbers keep matching material slots.
        g.submeshes.push_back({start * sizeof(uint32_t), static_cast<int>(indices.size() - start)});
        g.submeshFacesUp.push_back(up);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_DYNAMIC_DRAW);
    return &g;
}

// Returns the GL name of a texture, uploading it if it is new to this context or its version has
// changed; null stands for the white texture. An upload binds to whichever unit is active, and a
// call without one binds nothing, so callers pass the result to glBindTexture themselves.
GLuint GlRenderer::TextureId(Texture* texture) {
    if (!texture) texture = Texture::White().get();
    auto* holder = static_cast<GpuTexture*>(texture->gpu.get());
    // A holder made under an earlier token has a name from another context, so it counts as absent
    // and is replaced.
    bool ours = holder && holder->owner.lock() == alive_;
    if (ours && texture->gpuVersion == texture->version()) return holder->id;
    if (!ours) {
        auto* made = new GpuTexture;
        glGenTextures(1, &made->id);
        made->owner = alive_;
        texture->gpu = std::shared_ptr<void>(made, [](void* p) {
            auto* h = static_cast<GpuTexture*>(p);
            // The texture may outlive the context. With the token expired the name is left alone,
            // since a new context could have given the same number to something else.
            if (!h->owner.expired()) glDeleteTextures(1, &h->id);
            delete h;
        });
        holder = made;
    }
    glBindTexture(GL_TEXTURE_2D, holder->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    // Filter, wrap and mipmaps are read only during an upload, so changing them on a texture
    // already uploaded shows once its version changes.
    bool linear = texture->filter == Texture::Filter::Linear;
    if (texture->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // A mipmap filter on a texture without mipmaps would make it incomplete, and it would sample
    // as black.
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

// Draws one frame into the offscreen target; the window does not change until Present. The
// counters restart here and so describe a single frame.
void GlRenderer::Render() {
    if (!ready_) return;
    auto started = std::chrono::steady_clock::now();
    lastDrawCalls = 0;
    lastBakedDraws = 0;
    variantsUsed_ = 0;
    Screen::SetWindowSize(outputW_, outputH_);
    const int w = Screen::width, h = Screen::height;
    EnsureTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, w, h);
    // glClear is cut by the scissor, and DrawCamera leaves it on; when the overlay is empty
    // nothing else turns it off before this point.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Covers the whole target, so parts outside every camera's rect stay black.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    auto& scene = runtime_.Service<RenderScene>();
    for (Camera* camera : scene.cameras()) DrawCamera(*camera, scene, w, h);
    DrawOverlay(w, h);

    // Every 120th frame frees the GL copies of meshes that no longer exist. It runs after the
    // drawing because the draw lists point into meshes_, and those lists are emptied before they
    // are used again.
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
    lastSurfaceVariants = std::popcount(variantsUsed_);
    // Time spent on the CPU only; GL may still be working on the commands when this is taken.
    lastRenderCpuSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// Draws one camera's view in a fixed order: clear, shared state, gathering and sorting, opaque,
// sky, transparent. The shared state has to be complete before the gathering, which reads the
// projectors and the lightmap's reach from it.
void GlRenderer::DrawCamera(Camera& camera, RenderScene& scene, int targetW, int targetH) {
    int vx = static_cast<int>(camera.rect.x * static_cast<float>(targetW));
    int vy = static_cast<int>(camera.rect.y * static_cast<float>(targetH));
    glViewport(vx, vy, camera.pixelWidth(), camera.pixelHeight());
    // The viewport does not limit glClear, so the scissor keeps this camera from wiping the rest
    // of the target. A rect.x of 0.5 on a target 1280 wide starts both at pixel 640.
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

    // This camera's shared surface state; each program takes it when first used below.
    ++cameraPass_;
    CameraState& cs = cameraState_;
    cs.viewProj = viewProj;
    Light* light = scene.light();
    // With no light, the direction is still a unit vector and the colour is zero.
    cs.lightDir = light ? glm::normalize(light->direction()) : glm::vec3(0, -1, 0);
    cs.lightColor = light ? glm::vec3(light->color) * light->intensity : glm::vec3(0.0f);
    cs.ambient = glm::vec3(RenderSettings::ambientLight);
    cs.camPos = camPos;
    cs.shadowDistance = QualitySettings::shadowDistance;
    cs.projectorCount = 0;
    std::array<std::optional<Frustum>, 4> beams;  // the projectors' volumes, to find the draws they reach
    for (Projector* p : scene.projectors()) {
        // The shader state has room for four projectors; later ones cast nothing.
        if (cs.projectorCount == 4) break;
        auto i = static_cast<size_t>(cs.projectorCount++);
        cs.proj[i] = p->viewProjection();
        cs.projDir[i] = glm::normalize(p->transform().forward());
        cs.projStrength[i] = p->strength();
        beams[i].emplace(cs.proj[i]);
    }
    glActiveTexture(GL_TEXTURE1);
    // One blob texture serves all projectors: the first projector's own if it has one, else the
    // generated blob.
    Texture* blob = blob_.get();
    if (!scene.projectors().empty() && scene.projectors()[0]->material && scene.projectors()[0]->material->mainTexture)
        blob = scene.projectors()[0]->material->mainTexture.get();
    glBindTexture(GL_TEXTURE_2D, TextureId(blob));
    BindLightmap();
    // BindLightmap leaves unit 2 active. Material textures are bound to the active unit, so
    // without this they would replace the lightmap.
    glActiveTexture(GL_TEXTURE0);

    // Gather this camera's draws.
    Frustum frustum(viewProj);
    // The draw lists keep their room from frame to frame, so a steady scene allocates nothing.
    std::vector<Draw>& opaque = opaque_;
    std::vector<Draw>& transparent = transparent_;
    opaque.clear();
    transparent.clear();
    // Static because the draws hold bare material pointers, which must stay valid until the lists
    // have been drawn.
    static Material fallback("Default", Material::Shader::Lit);
    const bool orthographicSort = camera.transparencySortMode == Camera::TransparencySortMode::Orthographic;
    const glm::vec3 fwdAbs = glm::abs(camFwd);
    int found = 0;
    // Culls a mesh, uploads it if it can be seen, and queues one draw for each submesh that has
    // triangles. When there are fewer materials than submeshes the last one is repeated: three
    // submeshes with two materials use slots 0, 1 and 1.
    auto add = [&](const std::shared_ptr<Mesh>& mesh, const glm::mat4& model, const std::shared_ptr<Material>* mats,
                   size_t matCount) {
        if (!mesh || mesh->vertices.empty()) return;
        Bounds b = TransformBounds(mesh->bounds(), model);
        // Zero extents count as unknown bounds. Such a mesh is not culled, and it is taken to be
        // within reach of the projectors and the baked light.
        bool hasBounds = mesh->bounds().extents != glm::vec3(0.0f);
        if (hasBounds && !frustum.Visible(b)) return;
        GpuMesh* g = Upload(mesh);
        const float along = glm::dot(b.center - camPos, camFwd);
        const float depth = orthographicSort ? along : glm::length(b.center - camPos);
        // Distance along the view to the nearest point of the box. Looking along +z, a centre 10
        // ahead with a z extent of 3 gives 7. It can be negative when the box reaches behind the
        // camera.
        const float nearDepth = along - glm::dot(b.extents, fwdAbs);
        // A model that only scales each axis by a positive amount keeps which way normals point.
        const bool keepsUp = model[0][1] == 0.0f && model[0][2] == 0.0f && model[1][0] == 0.0f && model[1][2] == 0.0f &&
                             model[2][0] == 0.0f && model[2][1] == 0.0f && model[0][0] > 0.0f && model[1][1] > 0.0f &&
                             model[2][2] > 0.0f;
        // A blob shadow shows only inside its projector's volume: a draw outside every volume
        // needs none of the shadow work.
        bool shadowed = false;
        for (int i = 0; i < cs.projectorCount && !shadowed; ++i)
            shadowed = !hasBounds || beams[static_cast<size_t>(i)]->Visible(b);
        for (int s = 0; s < static_cast<int>(g->submeshes.size()); ++s) {
            if (g->submeshes[static_cast<size_t>(s)].second == 0) continue;
            Material* m = matCount == 0 ? &fallback : mats[std::min(static_cast<size_t>(s), matCount - 1)].get();
            if (!m) m = &fallback;
            unsigned features = 0;
            // Interpolated between normals that all point level or down, a normal never points up,
            // so the ground-top map cannot apply; a turned or two-sided surface is not judged.
            const bool facesUp = m->doubleSided || !keepsUp || g->submeshFacesUp[static_cast<size_t>(s)];
            if (facesUp) features |= glshaders::kFacesUp;
            unsigned kind = 0;
            if (m->shader == Material::Shader::Lit) kind = glshaders::kLit;
            if (m->shader == Material::Shader::Sky) kind = glshaders::kSkyTint;
            // The full shader for this kind of material, without the savings judged for this one
            // draw. UseSurface turns to it when the leaner variant cannot be built, and
            // forceFullShader selects it for every draw.
            const unsigned reference = kind | glshaders::kTextured | glshaders::kShadowed | glshaders::kFacesUp |
                                       (kind == glshaders::kLit && cs.baked ? glshaders::kBaked : 0u);
            features |= kind;
            if (kind == glshaders::kLit && BakedLightReaches(b, hasBounds, facesUp)) features |= glshaders::kBaked;
            if (m->mainTexture) features |= glshaders::kTextured;
            if (shadowed) features |= glshaders::kShadowed;
            Draw d{g, s, m, model, depth, nearDepth, found++, features, reference};
            (m->transparent ? transparent : opaque).push_back(d);
        }
    };
    for (Renderer* r : scene.renderers()) {
        // A batched renderer is skipped here because its geometry comes in through scene.batches()
        // below, already in world space and so drawn with an identity matrix.
        if (r->batched || !r->enabled()) continue;
        // The mask holds one bit per layer; the & 31 keeps the shift within the 32 bits.
        if (!((camera.cullingMask >> (r->gameObject().layer & 31)) & 1u)) continue;
        glm::mat4 model(1.0f);
        auto mesh = r->DrawMesh(camera, model);
        add(mesh, model, r->sharedMaterials.data(), r->sharedMaterials.size());
    }
    for (auto& batch : scene.batches()) add(batch.mesh, glm::mat4(1.0f), &batch.material, 1);

    // Opaque draws go nearest first, so the depth test turns away what lies behind them before
    // it is shaded. Ties keep the order the draws were found in (a plain sort needs no scratch
    // memory).
    std::sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
        // The render queue outranks distance, so a material with a higher queue is drawn later
        // even when it is nearer.
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        if (a.nearDepth != b.nearDepth) return a.nearDepth < b.nearDepth;
        return a.order < b.order;
    });
    std::sort(transparent.begin(), transparent.end(), [](const Draw& a, const Draw& b) {
        if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
        // Farthest first, because blending needs what lies behind to be in the picture already.
        // Equal depths fall back to the order found, so surfaces at the same depth do not swap
        // from frame to frame.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise here, the reverse of GL's default; the culling set for each
    // material depends on it.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const Draw& d : opaque) DrawOne(d);
    // The sky goes behind the opaque scene, where nothing else was drawn.
    if (camera.clearFlags == Camera::ClearFlags::Skybox && camera.skyMaterial) DrawSky(camera, *camera.skyMaterial);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are tested against depth but do not write it, so one cannot cut away
    // another. For the same reason the sky has to be drawn before them: they leave no depth behind
    // to hold it back.
    glDepthMask(GL_FALSE);
    for (const Draw& d : transparent) DrawOne(d);
    // glClear skips depth while the mask is off, so the next camera's clear relies on this.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Chooses the lightmap for this camera, records its placement and binds it to unit 2, which stays
// active on return. Only the first entry of the list is used.
void GlRenderer::BindLightmap() {
    const LightmapData* baked = LightmapSettings::lightmaps.empty() ? nullptr : &LightmapSettings::lightmaps.front();
    // A map wider than this device can sample is left out (the level draws without it).
    lastLightmapBound = baked && baked->lightmapFar && baked->lightmapFar->width() > 0 &&
                        baked->lightmapFar->width() <= maxTextureSize_ && baked->lightmapFar->height() <= maxTextureSize_;
    CameraState& cs = cameraState_;
    cs.baked = lastLightmapBound;
    glActiveTexture(GL_TEXTURE2);
    if (!lastLightmapBound) {
        // Gives the sampler a valid white texture. The placement values below keep their old
        // contents, so they must not be read while cs.baked is false.
        glBindTexture(GL_TEXTURE_2D, TextureId(nullptr));
        return;
    }
    const LightmapPlacement& p = baked->placement;
    glBindTexture(GL_TEXTURE_2D, TextureId(baked->lightmapFar.get()));
    // The map's layout travels packed in vectors: w of lmOrigin is the texel, and w of lmSize is
    // the total of both row counts, so 256 plane rows and 128 top rows give 384.
    cs.lmOrigin = glm::vec4(p.origin, p.texel);
    cs.lmSize = glm::vec4(static_cast<float>(p.width), static_cast<float>(p.planeRows), static_cast<float>(p.topRows),
                          static_cast<float>(p.planeRows + p.topRows));
    cs.lmDepth = glm::vec4(p.planeDepth, p.heightBase, p.heightRange);
    cs.planeReach = p.PlaneReach();
    cs.topReach = p.TopReach();
    cs.hasTopMap = p.topRows > 0;
}

// Tells whether a draw needs the baked light part of the shader. It checks cs.baked first because
// the reaches are stale without a bound map, and unknown bounds count as reached.
bool GlRenderer::BakedLightReaches(const Bounds& b, bool hasBounds, bool facesUp) const {
    const CameraState& cs = cameraState_;
    if (!cs.baked) return false;
    if (!hasBounds) return true;
    // Outside the maps the baked light is 1, which is the light of a surface drawn without them.
    // The margin keeps a surface whose edge lies on a map's edge with the map. The top map
    // also needs the draw to come near the heights of the ground it was baked on, so the
    // earth deep below the ground and the sky's backdrop above it go without it.
    constexpr float margin = 0.01f;
    const glm::vec3 lo = b.min(), hi = b.max();
    if (cs.planeReach.Overlaps(lo, hi, margin)) return true;
    return facesUp && cs.hasTopMap && cs.topReach.Overlaps(lo, hi, margin);
}

// Returns the program for a set of features, building it on first use, or null if it cannot be
// built. The mask keeps the index within the array of variants.
GlProgram* GlRenderer::Surface(unsigned features) {
    features &= glshaders::kSurfaceVariants - 1;
    GlProgram& p = surfaces_[features];
    if (p.id()) return &p;
    // A failure is remembered until Release, so a broken variant is compiled and logged once and
    // not for every draw.
    if (surfaceFailed_[features]) return nullptr;
    const std::string name = "surface " + std::to_string(features);
    if (!p.Build(header_ + glshaders::SurfaceDefines(features), glshaders::kSurfaceVertex, glshaders::kSurfaceFragment,
                 name.c_str())) {
        surfaceFailed_[features] = true;
        return nullptr;
    }
    return &p;
}

// Makes a variant current and sends it the camera's shared state if it has not had it in this
// pass. Uniform values stay with their program, so going back to a variant within the same pass
// needs only Use. If the fallback fails as well, current_ is null and DrawOne skips the draw.
void GlRenderer::UseSurface(unsigned features, unsigned fallback) {
    if (features == currentFeatures_ && current_ && surfaceCameraPass_[features] == cameraPass_) return;
    GlProgram* p = Surface(features);
    if (!p) {
        features = fallback;
        p = Surface(features);
    }
    current_ = p;
    // Holds the variant really in use, which after a fallback is not the one asked for; DrawOne's
    // statistics read it.
    currentFeatures_ = features;
    if (!p) return;
    p->Use();
    if (surfaceCameraPass_[features] == cameraPass_) return;
    surfaceCameraPass_[features] = cameraPass_;
    const CameraState& cs = cameraState_;
    static const char* const projNames[4] = {"uProj[0]", "uProj[1]", "uProj[2]", "uProj[3]"};
    static const char* const projDirNames[4] = {"uProjDir[0]", "uProjDir[1]", "uProjDir[2]", "uProjDir[3]"};
    static const char* const projStrengthNames[4] = {"uProjStrength[0]", "uProjStrength[1]", "uProjStrength[2]",
                                                     "uProjStrength[3]"};
    p->Set("uViewProj", cs.viewProj);
    p->Set("uTex", 0);
    p->Set("uBlob", 1);
    p->Set("uLightmap", 2);
    p->Set("uLightDir", cs.lightDir);
    p->Set("uLightColor", cs.lightColor);
    p->Set("uAmbient", cs.ambient);
    p->Set("uCamPos", cs.camPos);
    p->Set("uShadowDistance", cs.shadowDistance);
    // Only the filled entries are sent. Those beyond uProjCount may hold values from an earlier
    // camera.
    for (size_t i = 0; i < static_cast<size_t>(cs.projectorCount); ++i) {
        p->Set(projNames[i], cs.proj[i]);
        p->Set(projDirNames[i], cs.projDir[i]);
        p->Set(projStrengthNames[i], cs.projStrength[i]);
    }
    p->Set("uProjCount", cs.projectorCount);
    p->Set("uLmOrigin", cs.lmOrigin);
    p->Set("uLmSize", cs.lmSize);
    p->Set("uLmDepth", cs.lmDepth);
}

// Sets culling, colours and texture for one material. The program must already be in use, since
// glUniform writes to the current one, and unit 0 must be active for the texture.
void GlRenderer::SetMaterialState(GlProgram& program, const Material& m) {
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    program.Set("uColor", m.color());
    // Without a horizon colour the main colour serves for both.
    program.Set("uHorizon", m.HasProperty("_HorizonColor") ? m.GetColor("_HorizonColor") : m.color());
    program.Set("uTexScale", m.mainTextureScale);
    glBindTexture(GL_TEXTURE_2D, TextureId(m.mainTexture.get()));
}

void GlRenderer::DrawOne(const Draw& d) {
    // A variant that does not build falls back to the material's whole shader (same pixels).
    UseSurface(forceFullShader ? d.reference : d.features, d.reference);
    if (!current_) return;
    // One bit per variant, so a variant used by many draws counts once in lastSurfaceVariants; 64
    // bits limit the variants to 64.
    variantsUsed_ |= uint64_t{1} << currentFeatures_;
    if ((currentFeatures_ & glshaders::kLit) && (currentFeatures_ & glshaders::kBaked)) ++lastBakedDraws;
    SetMaterialState(*current_, *d.material);
    current_->Set("uModel", d.model);
    // The inverse transpose keeps normals at right angles to a surface under uneven scaling: a
    // model scaled by 2 along x scales normals by 0.5 there.
    current_->Set("uNormalMat", glm::mat3(glm::transpose(glm::inverse(d.model))));
    glBindVertexArray(d.mesh->vao);
    const auto& [offset, count] = d.mesh->submeshes[static_cast<size_t>(d.submesh)];
    // With an element buffer bound, the pointer argument is a byte offset into it.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset));
    ++lastDrawCalls;
}

void GlRenderer::DrawSky(Camera& camera, const Material& sky) {
    // At the far plane, tested against the scene's depth but never writing it.
    glEnable(GL_DEPTH_TEST);
    // The equal case must pass: where nothing was drawn, the cleared depth of 1 is exactly that of
    // the far plane.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    GlProgram& program = skyPrograms_[sky.mainTexture ? 1 : 0];
    program.Use();
    // The sky's program has replaced the surface program, so the next UseSurface must not assume
    // that its variant is still bound.
    currentFeatures_ = ~0u;
    // Leads from clip space back to world space, the reverse of the matrix used for the surfaces.
    program.Set("uInvViewProj", glm::inverse(camera.projectionMatrix() * camera.worldToCameraMatrix()));
    program.Set("uTop", sky.color());
    program.Set("uHorizon", sky.HasProperty("_HorizonColor") ? sky.GetColor("_HorizonColor") : sky.color());
    program.Set("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(sky.mainTexture.get()));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++lastDrawCalls;
    glDepthMask(GL_TRUE);
}

// Draws the overlay's calls in the order given, without a depth test, so a later call covers an
// earlier one. Positions are scaled by the whole target, not by a camera's rect.
void GlRenderer::DrawOverlay(int width, int height) {
    auto& calls = runtime_.Service<Overlay>().Collect();
    if (calls.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha is added up apart from colour so the target stays opaque: a half-transparent pixel
    // over alpha 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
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
            // Clips count y from the top and GL from the bottom. On a target 720 high, a clip at y
            // 100 with height 50 ends at 150, so its scissor starts at row 570.
            glScissor(static_cast<int>(std::floor(c.x)), height - static_cast<int>(std::ceil(c.y + c.w)),
                      static_cast<int>(std::ceil(c.z)), static_cast<int>(std::ceil(c.w)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureId(call.texture.get()));
        // Replaces the whole store for each call; draws already issued keep the data they were
        // given.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(call.vertices.size() * sizeof(OverlayVertex)),
                     call.vertices.data(), GL_STREAM_DRAW);
        // Rounds down to whole triangles, so 8 vertices draw 6.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(call.vertices.size() / 3 * 3));
        ++lastDrawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Copies the finished target into the window, scaled to the letterbox, and leaves the window's
// framebuffer bound.
void GlRenderer::Present() {
    if (!ready_ || !fbo_) return;
    const Letterbox box = Letterbox::Fit(outputW_, outputH_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor would cut both the clear and the blit.
    glDisable(GL_SCISSOR_TEST);
    // Without bars the picture covers the whole window, so there is nothing to clear.
    if (box.hasBars(outputW_, outputH_)) {
        glViewport(0, 0, outputW_, outputH_);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // GL counts the window's rows from the bottom.
    const int bottom = outputH_ - box.y - box.height;
    // At equal sizes pixels are copied one to one; otherwise linear filtering smooths the scaling.
    glBlitFramebuffer(0, 0, targetW_, targetH_, box.x, bottom, box.x + box.width, bottom + box.height, GL_COLOR_BUFFER_BIT,
                      targetW_ == box.width && targetH_ == box.height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the last frame as RGBA with the top row first, and gives an empty vector when there is no
// target yet. The context must be current.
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
    // Swaps rows from both ends towards the middle. With 5 rows it swaps 0 with 4 and 1 with 3,
    // and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = px.data() + static_cast<size_t>(y) * row;
        uint8_t* b = px.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return px;
}

// Rebuilds what the window shows, bars included, from the offscreen target and not from the window
// itself. Without bars it is the plain picture.
std::vector<uint8_t> GlRenderer::ReadWindowPixels(int& width, int& height) {
    int w = 0, h = 0;
    std::vector<uint8_t> game = ReadPixels(w, h);
    width = w;
    height = h;
    const Letterbox box = Letterbox::Fit(outputW_, outputH_);
    if (game.empty() || !box.hasBars(outputW_, outputH_) || box.width <= 0 || box.height <= 0) return game;
    // The bars at the picture's own scale: the window's size itself when the game draws at the
    // letterbox's size, and in proportion when it draws smaller.
    const double sx = static_cast<double>(w) / box.width, sy = static_cast<double>(h) / box.height;
    const int left = static_cast<int>(std::lround(box.x * sx));
    const int right = static_cast<int>(std::lround((outputW_ - box.x - box.width) * sx));
    const int top = static_cast<int>(std::lround(box.y * sy));
    const int below = static_cast<int>(std::lround((outputH_ - box.y - box.height) * sy));
    width = left + w + right;
    height = top + h + below;
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    // The zeroed pixels are made opaque, so the bars come out solid black.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(px.data() + (static_cast<size_t>(top + y) * static_cast<size_t>(width) + static_cast<size_t>(left)) * 4,
                    game.data() + static_cast<size_t>(y) * row, row);
    return px;
}

bool GlRenderer::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    auto px = ReadWindowPixels(w, h);
    if (px.empty()) {
        Log::Error("Renderer", "no frame has been drawn to save as " + path);
        return false;
    }
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // a screenshot is opaque
    std::string png;
    // The encoder may deliver the PNG in several pieces, so each is appended. The lambda captures
    // nothing because it has to convert to a plain function pointer; the string comes in through
    // the context argument.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    // The image is encoded in memory first, and the file is written only if that succeeded.
    if (!stbi_write_png_to_func(append, &png, w, h, 4, px.data(), w * 4) || !FileIO::WriteWholeFileAtomic(path, png)) {
        Log::Error("Renderer", "cannot write the screenshot " + path);
        return false;
    }
    Log::Info("Renderer", "screenshot saved to " + path);
    return true;
}

}  // namespace engine
