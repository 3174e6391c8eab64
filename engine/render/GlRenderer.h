#pragma once
// Draws the RenderScene with GL 3.3 core or GLES 3.0, then the Overlay's 2D calls on top.
//
// The frame is drawn into an offscreen target at the render size (Screen::SetResolution, or
// the window's letterbox size) and then scaled up into the letterbox, with black bars around
// it in a window too tall or too wide for the game, so a lower render size costs less and
// screenshots read back exactly what was drawn. The window loop makes the context current,
// calls Initialise once, and tells it the window's drawable size each frame.
#include <epoxy/gl.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace engine {

class Runtime;
class Camera;
class RenderScene;

class GlRenderer : public Subsystem {
public:
    explicit GlRenderer(Runtime& runtime);
    ~GlRenderer() override;

    // Needs a current context. False (logged) when the shaders cannot be built.
    bool Initialise();
    bool ready() const { return ready_; }
    // Deletes every GL object; call before the context goes. Drawing stops until Initialise.
    void Release();
    // The window's drawable size in pixels; the render size follows its letterbox unless the
    // game set one.
    void SetOutputSize(int width, int height);

    void Render() override;
    // Copies the drawn frame into the window's framebuffer (scaled to the output size).
    void Present();

    // The last drawn frame, RGBA rows from the top.
    std::vector<uint8_t> ReadPixels(int& width, int& height);
    // The same frame as the window shows it, with its bars (black) when it has them. Screenshots
    // are of this.
    std::vector<uint8_t> ReadWindowPixels(int& width, int& height);
    bool SaveScreenshot(const std::string& path);

    std::string rendererName;       // GL_RENDERER
    bool gles = false;
    double lastRenderCpuSeconds = 0.0;  // CPU time of the last Render()
    int lastDrawCalls = 0;
    bool lastLightmapBound = false;  // the last camera drew with the scene's baked lightmap
    int lastSurfaceVariants = 0;     // how many surface shader variants the last frame drew with
    int lastBakedDraws = 0;          // draws of the last frame shaded with the baked light
    // Draw every surface with all of its material's shader (texture, baked light, ground-top
    // map and blob shadows always run) instead of the lightest variant that gives its pixels:
    // the reference the variants are checked against.
    bool forceFullShader = false;

private:
    struct GpuMesh {
        std::weak_ptr<Mesh> owner;
        uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ebo = 0;
        std::vector<std::pair<size_t, int>> submeshes;  // byte offset, index count
        std::vector<bool> submeshFacesUp;               // some vertex normal of it points up
        size_t vertexCapacity = 0, indexCapacity = 0;
    };
    struct Draw {
        GpuMesh* mesh;
        int submesh;
        Material* material;
        glm::mat4 model;
        float depth;      // of the bounds' centre: transparent draws go back to front by it
        float nearDepth;  // of the bounds' nearest corner: opaque draws go front to back by it
        int order;        // found in this order; breaks ties when sorting
        unsigned features;   // the surface variant it is drawn with
        unsigned reference;  // the variant of its material with every optional part kept
    };
    // What every surface program of one camera shares, set on a program when it is first used
    // for that camera.
    struct CameraState {
        glm::mat4 viewProj{1.0f};
        glm::vec3 lightDir{0.0f}, lightColor{0.0f}, ambient{0.0f}, camPos{0.0f};
        float shadowDistance = 0.0f;
        int projectorCount = 0;
        glm::mat4 proj[4]{};
        glm::vec3 projDir[4]{};
        float projStrength[4]{};
        bool baked = false;
        glm::vec4 lmOrigin{0.0f}, lmSize{0.0f}, lmDepth{0.0f};
        LightmapPlacement::Region planeReach, topReach;
        bool hasTopMap = false;
    };

    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    GLuint TextureId(Texture* texture);
    void EnsureTarget(int width, int height);
    void DrawCamera(Camera& camera, RenderScene& scene, int targetW, int targetH);
    void DrawSky(Camera& camera, const Material& sky);
    void DrawOne(const Draw& d);
    // The surface program with these features, built on first use; none when it does not build.
    GlProgram* Surface(unsigned features);
    // Makes current_ the program of these features, or of fallback when that one does not build.
    void UseSurface(unsigned features, unsigned fallback);
    void DrawOverlay(int width, int height);
    void SetMaterialState(GlProgram& program, const Material& m);
    // Whether the level's baked light can differ from 1 anywhere in these bounds.
    bool BakedLightReaches(const Bounds& b, bool hasBounds, bool facesUp) const;
    void BindLightmap();

    Runtime& runtime_;
    bool ready_ = false;
    std::string header_;
    std::array<GlProgram, glshaders::kSurfaceVariants> surfaces_;
    std::array<bool, glshaders::kSurfaceVariants> surfaceFailed_{};
    std::array<int, glshaders::kSurfaceVariants> surfaceCameraPass_{};  // the pass its camera state was set in
    GlProgram* current_ = nullptr;
    unsigned currentFeatures_ = ~0u;
    int cameraPass_ = 0;
    uint64_t variantsUsed_ = 0;  // this frame's, one bit each
    CameraState cameraState_;
    GlProgram skyPrograms_[2];  // plain, textured
    GlProgram overlayProgram_;
    GLuint emptyVao_ = 0;
    GLuint overlayVao_ = 0, overlayVbo_ = 0;
    GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    int targetW_ = 0, targetH_ = 0;
    int outputW_ = 1280, outputH_ = 720;
    GLint maxTextureSize_ = 0;
    std::map<const Mesh*, GpuMesh> meshes_;
    // What Upload sends, kept: meshes that change every frame (trails) then allocate nothing.
    std::vector<float> uploadVertices_;
    std::vector<uint32_t> uploadIndices_;
    std::vector<Draw> opaque_, transparent_;
    std::shared_ptr<Texture> blob_;
    std::shared_ptr<bool> alive_;  // texture handles outliving the context skip their delete
    int frame_ = 0;
};

}  // namespace engine
