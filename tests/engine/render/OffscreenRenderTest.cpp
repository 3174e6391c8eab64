// Draws small known scenes into an offscreen GL context and checks the colours at chosen
// pixels. Exact colours are compared only on Mesa's software rasteriser; elsewhere (or with
// no GL context at all) the tests skip and say why.
#include <gtest/gtest.h>

#include <unistd.h>

#include <SDL2/SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/Primitives.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

// One hidden window with a GL context for the whole test program.
struct OffscreenContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string problem;

    OffscreenContext() {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            problem = std::string("SDL offscreen video driver unavailable: ") + SDL_GetError();
            return;
        }
        const int profiles[][3] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
        for (const auto& p : profiles) {
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p[0]);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p[1]);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p[2]);
            window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!window) continue;
            context = SDL_GL_CreateContext(window);
            if (context) return;
            SDL_DestroyWindow(window);
            window = nullptr;
        }
        problem = std::string("no GL 3.3 or GLES 3.0 context offscreen: ") + SDL_GetError();
    }
    static OffscreenContext& Get() {
        static OffscreenContext instance;
        return instance;
    }
};

struct Rgb {
    int r, g, b;
};

class OffscreenRender : public ::testing::Test {
protected:
    void SetUp() override {
        auto& ctx = OffscreenContext::Get();
        if (!ctx.context) GTEST_SKIP() << "skipped: " << ctx.problem;
        SDL_GL_MakeCurrent(ctx.window, ctx.context);
        renderer_ = &runtime_.Service<GlRenderer>();
        ASSERT_TRUE(renderer_->Initialise());
        std::string name = renderer_->rendererName;
        if (name.find("llvmpipe") == std::string::npos && name.find("softpipe") == std::string::npos)
            GTEST_SKIP() << "skipped: pixel colours are compared on Mesa's software rasteriser only, this is " << name;
        renderer_->SetOutputSize(64, 48);
        savedAmbient_ = RenderSettings::ambientLight;
    }
    void TearDown() override {
        RenderSettings::ambientLight = savedAmbient_;
        LightmapSettings::lightmaps.clear();
        Screen::SetResolution(0, 0, false);
    }

    Camera* MakeCamera(glm::vec4 background, glm::vec3 position = {0, 0, -10}) {
        auto* o = runtime_.CreateObject("Main Camera");
        o->transform().SetPosition(position);
        auto* c = o->AddComponent<Camera>();
        c->clearFlags = Camera::ClearFlags::SolidColor;
        c->backgroundColor = background;
        c->fieldOfView = 60.0f;
        return c;
    }
    std::shared_ptr<Material> Flat(glm::vec4 color, bool transparent = false) {
        auto m = std::make_shared<Material>("flat", Material::Shader::Unlit);
        m->SetColor(color);
        m->transparent = transparent;
        return m;
    }
    MeshRenderer* Solid(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, glm::vec3 at, glm::vec3 euler = {}) {
        auto* o = runtime_.CreateObject("solid");
        o->transform().SetPosition(at);
        o->transform().SetEulerAngles(euler);
        o->AddComponent<MeshFilter>(std::move(mesh));
        return o->AddComponent<MeshRenderer>(std::move(m));
    }
    void Draw() {
        runtime_.Frame(1.0 / 60.0);
        pixels_ = renderer_->ReadPixels(w_, h_);
    }
    // x from the left, y from the top.
    Rgb At(int x, int y) const {
        size_t o = (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
        return {pixels_[o], pixels_[o + 1], pixels_[o + 2]};
    }
    void ExpectColor(int x, int y, Rgb want, int tol = 2) const {
        Rgb got = At(x, y);
        EXPECT_NEAR(got.r, want.r, tol) << "at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tol) << "at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tol) << "at " << x << "," << y;
    }

    Runtime runtime_;
    GlRenderer* renderer_ = nullptr;
    std::vector<uint8_t> pixels_;
    int w_ = 0, h_ = 0;
    glm::vec4 savedAmbient_{};
};

}  // namespace

TEST_F(OffscreenRender, SubmeshesTakeTheirOwnMaterialsAndXRunsToTheRight) {
    MakeCamera({1, 0, 0, 1});
    // A 4 x 2 quad facing the camera, its left half submesh 0, its right half submesh 1.
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-2, -1, 0}, {-2, 1, 0}, {0, -1, 0}, {0, 1, 0}, {2, -1, 0}, {2, 1, 0}};
    mesh->normals.assign(6, {0, 0, -1});
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 1, 2, 1, 3, 2}, 0);
    mesh->SetTriangles({2, 3, 4, 3, 5, 4}, 1);
    mesh->RecalculateBounds();
    auto* r = Solid(mesh, Flat({0, 1, 0, 1}), {0, 0, 0});
    r->sharedMaterials.push_back(Flat({0, 0, 1, 1}));
    Draw();
    ASSERT_EQ(w_, 64);
    ASSERT_EQ(h_, 48);
    ExpectColor(26, 24, {0, 255, 0});   // left of the middle: submesh 0
    ExpectColor(38, 24, {0, 0, 255});   // right of the middle: submesh 1
    ExpectColor(2, 2, {255, 0, 0});     // background
    ExpectColor(32, 4, {255, 0, 0});    // above the quad
}

TEST_F(OffscreenRender, BackFacesAreCulledUnlessDoubleSided) {
    MakeCamera({0, 0, 0, 1});
    Solid(Primitives::Quad({2, 2}), Flat({1, 1, 1, 1}), {-2, 0, 0}, {0, 180, 0});  // turned away
    auto twoSided = Flat({1, 1, 1, 1});
    twoSided->doubleSided = true;
    Solid(Primitives::Quad({2, 2}), twoSided, {2, 0, 0}, {0, 180, 0});
    Draw();
    Camera* cam = Camera::main();
    glm::vec3 left = cam->WorldToScreenPoint({-2, 0, 0}), right = cam->WorldToScreenPoint({2, 0, 0});
    ExpectColor(static_cast<int>(left.x), h_ - 1 - static_cast<int>(left.y), {0, 0, 0});
    ExpectColor(static_cast<int>(right.x), h_ - 1 - static_cast<int>(right.y), {255, 255, 255});
}

TEST_F(OffscreenRender, TransparentSurfacesBlendBackToFront) {
    Camera* cam = MakeCamera({1, 0, 0, 1});
    cam->transparencySortMode = Camera::TransparencySortMode::Orthographic;
    // Made near first, so a missing sort would draw it first.
    Solid(Primitives::Quad({4, 4}), Flat({0, 0, 1, 0.5f}, true), {0, 0, 0});
    Solid(Primitives::Quad({4, 4}), Flat({0, 1, 0, 0.5f}, true), {0, 0, 2});
    Draw();
    // blue/2 + (green/2 + red/2)/2
    ExpectColor(32, 24, {64, 64, 128}, 3);
}

TEST_F(OffscreenRender, LitSurfacesTakeTheLightAndTheAmbient) {
    MakeCamera({0, 0, 0, 1});
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    auto lit = std::make_shared<Material>("lit", Material::Shader::Lit);
    Solid(Primitives::Box({3, 3, 1}), lit, {0, 0, 0});
    auto* sun = runtime_.CreateObject("sun");
    auto* light = sun->AddComponent<Light>();
    light->color = {1, 1, 1, 1};
    light->intensity = 0.5f;
    Draw();  // shining along +z, straight onto the face towards the camera
    ExpectColor(32, 24, {179, 179, 179}, 3);
    sun->transform().SetEulerAngles({0, 180, 0});  // from behind: only the ambient light
    Draw();
    ExpectColor(32, 24, {51, 51, 51}, 3);
}

TEST_F(OffscreenRender, BlobShadowDarkensWhatLiesUnderItWhileEnabled) {
    MakeCamera({0, 0, 0, 1});
    Solid(Primitives::Quad({8, 8}), Flat({1, 1, 1, 1}), {0, 0, 0});
    auto* o = runtime_.CreateObject("Blob Shadow Projector");
    o->transform().SetPosition({0, 0, -3});
    auto* projector = o->AddComponent<Projector>();
    projector->orthographicSize = 1.0f;
    projector->material = Flat({0, 0, 0, 0.65f});
    Draw();
    ExpectColor(32, 24, {89, 89, 89}, 4);      // the blob's centre: 35 % of the light
    ExpectColor(20, 24, {255, 255, 255}, 2);   // outside the blob
    projector->SetEnabled(false);
    Draw();
    ExpectColor(32, 24, {255, 255, 255}, 2);
}

// A baked lightmap over a lit wall: its left half baked dark (sky and sun both 0), its right
// half open (1). Only the ambient light shines, so the dark half keeps the least share of it.
TEST_F(OffscreenRender, TheBakedLightmapShadesLitSurfacesAndAnEmptySlotLeavesThemAsTheyWere) {
    MakeCamera({0, 0, 0, 1});
    RenderSettings::ambientLight = {0.5f, 0.5f, 0.5f, 1};
    Solid(Primitives::Quad({8, 4}), std::make_shared<Material>("lit", Material::Shader::Lit), {0, 0, 0});
    Draw();
    EXPECT_FALSE(renderer_->lastLightmapBound);
    const Rgb unbakedLeft = At(22, 24), unbakedRight = At(42, 24);
    ExpectColor(22, 24, {128, 128, 128}, 2);

    LightmapData baked;
    baked.placement.origin = {-4, -2, -1};
    baked.placement.texel = 1.0f;
    baked.placement.width = 8;
    baked.placement.planeRows = 4;
    baked.placement.topRows = 0;
    std::vector<uint8_t> px(8 * 4 * 4, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) px[static_cast<size_t>((y * 8 + x) * 4)] = px[static_cast<size_t>((y * 8 + x) * 4 + 1)] = 0;
    baked.lightmapFar = Texture::FromPixels(8, 4, std::move(px), "baked");
    LightmapSettings::lightmaps = {baked};
    Draw();
    EXPECT_TRUE(renderer_->lastLightmapBound);
    ExpectColor(22, 24, {38, 38, 38}, 3);     // 0.5 x 0.3 of white
    ExpectColor(42, 24, {128, 128, 128}, 2);  // open: as without

    // Far behind the riding plane the plane map does not reach.
    LightmapSettings::lightmaps.front().placement.planeDepth = {-20.0f, -10.0f};
    Draw();
    ExpectColor(22, 24, {128, 128, 128}, 2);

    LightmapSettings::lightmaps.clear();
    Draw();
    EXPECT_FALSE(renderer_->lastLightmapBound);
    const Rgb left = At(22, 24), right = At(42, 24);
    EXPECT_EQ(std::make_tuple(left.r, left.g, left.b), std::make_tuple(unbakedLeft.r, unbakedLeft.g, unbakedLeft.b));
    EXPECT_EQ(std::make_tuple(right.r, right.g, right.b), std::make_tuple(unbakedRight.r, unbakedRight.g, unbakedRight.b));
}

TEST_F(OffscreenRender, SkyShadesFromTheHorizonUp) {
    Camera* cam = MakeCamera({0, 0, 0, 1});
    cam->clearFlags = Camera::ClearFlags::Skybox;
    cam->skyMaterial = std::make_shared<Material>("sky", Material::Shader::Sky);
    cam->skyMaterial->SetColor("_Color", {0, 0, 1, 1});
    cam->skyMaterial->SetColor("_HorizonColor", {1, 1, 1, 1});
    Draw();
    ExpectColor(32, 0, {0, 0, 255}, 4);        // looking 30 degrees up
    ExpectColor(32, 47, {255, 255, 255}, 4);   // looking below the horizon

    // The same material on a backdrop: horizon colour at its bottom edge, sky colour at the top.
    Solid(Primitives::Quad({40, 40}), cam->skyMaterial, {0, 0, 10});
    Draw();
    // 20 m away the view is 11.55 m high each way, so the top row sees v = 0.77 of the
    // 40 m quad and the bottom row v = 0.23.
    ExpectColor(32, 1, {58, 58, 255}, 4);
    ExpectColor(32, 46, {197, 197, 255}, 4);
}

TEST_F(OffscreenRender, OverlayDrawsOnTopWithinItsClip) {
    MakeCamera({0, 0, 0, 1});
    Solid(Primitives::Quad({40, 40}), Flat({1, 0, 0, 1}), {0, 0, 0});
    int id = runtime_.Service<Overlay>().AddPainter([](Overlay& overlay) {
        OverlayDrawCall call;
        glm::vec4 white(1, 1, 1, 0.5f);
        call.vertices = {{{0, 0}, {0, 0}, white}, {{64, 0}, {0, 0}, white}, {{0, 48}, {0, 0}, white},
                         {{64, 0}, {0, 0}, white}, {{64, 48}, {0, 0}, white}, {{0, 48}, {0, 0}, white}};
        call.clip = glm::vec4(0, 0, 16, 12);  // the top left corner only
        overlay.Draw(call);
    });
    Draw();
    ExpectColor(4, 4, {255, 128, 128}, 3);   // half white over the red scene
    ExpectColor(40, 30, {255, 0, 0});        // outside the clip
    ExpectColor(4, 40, {255, 0, 0});         // below it (y runs down)
    runtime_.Service<Overlay>().RemovePainter(id);
}

TEST_F(OffscreenRender, SetResolutionRendersAtTheAskedSizeAndScreenshotsKeepIt) {
    MakeCamera({0, 1, 0, 1});
    Screen::SetResolution(32, 20, false);
    Draw();
    EXPECT_EQ(w_, 32);
    EXPECT_EQ(h_, 20);
    EXPECT_EQ(Screen::width, 32);
    EXPECT_EQ(Screen::height, 20);
    auto path = std::filesystem::temp_directory_path() / ("dirtline-render-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer_->SaveScreenshot(path.string()));
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(png[1], 255);
    EXPECT_EQ(png[0], 0);
    stbi_image_free(png);
    std::filesystem::remove(path);
    Screen::SetResolution(0, 0, false);
    Draw();
    EXPECT_EQ(w_, 64);
}

// The sky is painted behind the scene: opaque surfaces cover it, see-through ones blend over it.
TEST_F(OffscreenRender, TheSkyShowsWhereNothingOpaqueIsAndThroughWhatIsSeeThrough) {
    Camera* cam = MakeCamera({0, 0, 0, 1});
    cam->clearFlags = Camera::ClearFlags::Skybox;
    cam->skyMaterial = std::make_shared<Material>("sky", Material::Shader::Sky);
    cam->skyMaterial->SetColor("_Color", {0, 0, 1, 1});
    cam->skyMaterial->SetColor("_HorizonColor", {1, 1, 1, 1});
    Draw();
    const Rgb skyAt = At(44, 24);
    Solid(Primitives::Quad({4, 4}), Flat({1, 0, 0, 1}), {-3, 0, 0});
    Solid(Primitives::Quad({4, 4}), Flat({0, 1, 0, 0.5f}, true), {3, 0, 0});
    Draw();
    ExpectColor(20, 24, {255, 0, 0});
    ExpectColor(44, 24, {skyAt.r / 2, 128 + skyAt.g / 2, skyAt.b / 2}, 2);
    ExpectColor(32, 2, {0, 0, 255}, 4);  // above both: the sky
}

// Each draw is shaded by the lightest shader variant that gives its pixels; its material's
// whole shader must give the same picture. The scene has one surface of every kind: lit and textured under
// the baked light's plane and ground-top maps with a blob shadow on it, lit outside the maps,
// unlit, and a sky-tinted backdrop.
TEST_F(OffscreenRender, TheLighterShaderVariantsDrawWhatTheWholeShaderDraws) {
    renderer_->SetOutputSize(160, 120);
    Camera* cam = MakeCamera({0, 0, 0, 1}, {0, 4, -9});
    cam->transform().SetEulerAngles({20, 0, 0});
    cam->clearFlags = Camera::ClearFlags::Skybox;
    cam->skyMaterial = std::make_shared<Material>("sky", Material::Shader::Sky);
    cam->skyMaterial->SetColor("_Color", {0.2f, 0.4f, 0.9f, 1});
    cam->skyMaterial->SetColor("_HorizonColor", {0.9f, 0.9f, 0.8f, 1});
    RenderSettings::ambientLight = {0.4f, 0.4f, 0.4f, 1};
    auto* sun = runtime_.CreateObject("sun");
    sun->transform().SetEulerAngles({40, 30, 0});
    auto* light = sun->AddComponent<Light>();
    light->intensity = 0.7f;

    std::vector<uint8_t> checker(8 * 8 * 4, 255);
    for (size_t i = 0; i < 64; ++i)
        if (((i % 8) + (i / 8)) % 2) checker[i * 4] = checker[i * 4 + 1] = 90;
    auto textured = std::make_shared<Material>("ground", Material::Shader::Lit);
    textured->mainTexture = Texture::FromPixels(8, 8, std::move(checker), "checker");
    Solid(Primitives::Box({4, 1, 3}), textured, {0, 0, 0}, {0, 15, 0});
    Solid(Primitives::Box({2, 2, 2}), std::make_shared<Material>("far lit", Material::Shader::Lit), {9, 0, 1});
    Solid(Primitives::Quad({2, 2}), Flat({0.8f, 0.3f, 0.1f, 1}), {-6, 1, 0});
    auto backdrop = std::make_shared<Material>("backdrop", Material::Shader::Sky);
    backdrop->SetColor("_Color", {0.1f, 0.5f, 0.2f, 1});
    backdrop->SetColor("_HorizonColor", {0.6f, 0.7f, 0.3f, 1});
    Solid(Primitives::Quad({30, 6}), backdrop, {0, 1, 15});
    auto* beam = runtime_.CreateObject("Blob Shadow Projector");
    beam->transform().SetPosition({0.5f, 3, 0});
    beam->transform().SetEulerAngles({90, 0, 0});
    auto* projector = beam->AddComponent<Projector>();
    projector->orthographicSize = 1.2f;
    projector->material = Flat({0, 0, 0, 0.65f});

    // A map over the box: the plane map darker to the left, the ground-top map in stripes,
    // its height the box's top.
    LightmapData baked;
    baked.placement.origin = {-4, -2, -2};
    baked.placement.texel = 1.0f;
    baked.placement.width = 8;
    baked.placement.planeRows = 4;
    baked.placement.topRows = 4;
    baked.placement.heightBase = 0.5f;
    baked.placement.heightRange = 1.0f;
    std::vector<uint8_t> px(8 * 8 * 4, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* t = &px[static_cast<size_t>((y * 8 + x) * 4)];
            t[0] = static_cast<uint8_t>(y < 4 ? 30 * x : (x % 2 ? 40 : 220));
            t[1] = static_cast<uint8_t>(y < 4 ? 255 - 20 * x : (x % 2 ? 60 : 250));
        }
    baked.lightmapFar = Texture::FromPixels(8, 8, std::move(px), "baked");
    LightmapSettings::lightmaps = {baked};

    Draw();
    const std::vector<uint8_t> variants = pixels_;
    EXPECT_GE(renderer_->lastSurfaceVariants, 4);
    renderer_->forceFullShader = true;
    Draw();
    EXPECT_EQ(renderer_->lastSurfaceVariants, 3);  // lit, unlit, sky-tinted: one each
    ASSERT_EQ(variants.size(), pixels_.size());
    int differing = 0, worst = 0;
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const int d = std::abs(int(variants[i]) - int(pixels_[i]));
        differing += d > 0;
        worst = std::max(worst, d);
    }
    EXPECT_LE(worst, 1) << differing << " channel values differ";
    // The picture is not trivially the same: the box's lit, baked and shadowed top is there.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4)
        colours.insert(uint32_t(pixels_[i]) << 16 | uint32_t(pixels_[i + 1]) << 8 | pixels_[i + 2]);
    EXPECT_GT(colours.size(), 50u);
}

// Only draws that come near the ground the map was baked on take the baked light: a box deep
// below that ground or high above it, though inside the ground-top map's x and z, draws
// without it, and every box looks as the whole shader draws it.
TEST_F(OffscreenRender, TheBakedLightIsLeftOutOfDrawsFarBelowOrAboveTheBakedGround) {
    renderer_->SetOutputSize(160, 120);
    Camera* cam = MakeCamera({0, 0, 0, 1}, {0, 8, -26});
    cam->transform().SetEulerAngles({18, 0, 0});
    auto* sun = runtime_.CreateObject("sun");
    sun->transform().SetEulerAngles({50, 20, 0});
    sun->AddComponent<Light>()->intensity = 0.6f;
    auto lit = std::make_shared<Material>("lit", Material::Shader::Lit);
    // The plane map covers y -2 to 2 over z -5 to 4.5 (with its fades); the ground-top map
    // z -2 to 2 for ground from 0.5 to 1.5 high, so it can light y -0.3 to 2.3.
    LightmapData baked;
    baked.placement.origin = {-8, -2, -2};
    baked.placement.texel = 1.0f;
    baked.placement.width = 16;
    baked.placement.planeRows = 4;
    baked.placement.topRows = 4;
    baked.placement.heightBase = 0.5f;
    baked.placement.heightRange = 1.0f;
    std::vector<uint8_t> px(16 * 8 * 4, 0);
    for (size_t i = 0; i < 16 * 8; ++i) {
        px[i * 4] = static_cast<uint8_t>(40 + (i * 37) % 200);
        px[i * 4 + 1] = static_cast<uint8_t>(60 + (i * 53) % 180);
    }
    baked.lightmapFar = Texture::FromPixels(16, 8, std::move(px), "baked");
    LightmapSettings::lightmaps = {baked};
    struct Case {
        const char* name;
        glm::vec3 at;
        bool baked;
    };
    const Case cases[] = {
        {"on the baked ground", {-6, 0, 0}, true},
        {"deep below it", {-2, -6, 0}, false},
        {"high above it", {2, 4, 0}, false},
        {"behind both maps", {6, -6, 8}, false},
    };
    for (const Case& c : cases) Solid(Primitives::Box({2, 1, 2}), lit, c.at);
    int bakedWanted = 0;
    for (const Case& c : cases) bakedWanted += c.baked;
    Draw();
    const std::vector<uint8_t> variants = pixels_;
    EXPECT_EQ(renderer_->lastBakedDraws, bakedWanted);
    renderer_->forceFullShader = true;
    Draw();
    EXPECT_EQ(renderer_->lastBakedDraws, static_cast<int>(std::size(cases)));
    int worst = 0;
    for (size_t i = 0; i < pixels_.size(); ++i) worst = std::max(worst, std::abs(int(variants[i]) - int(pixels_[i])));
    EXPECT_LE(worst, 1);
    // Each box is in the picture (none is hidden behind another or off the screen).
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4)
        colours.insert(uint32_t(pixels_[i]) << 16 | uint32_t(pixels_[i + 1]) << 8 | pixels_[i + 2]);
    EXPECT_GT(colours.size(), 8u);
}

TEST_F(OffscreenRender, APortraitWindowShowsTheGameBetweenBlackBarsUnchanged) {
    MakeCamera({0, 0, 1, 1});
    Solid(Primitives::Quad({6, 6}), Flat({1, 1, 0, 1}), {-4, 0, 0});  // a yellow square left of the middle
    // The same scene in a window of the letterbox's own shape...
    renderer_->SetOutputSize(48, 36);
    Draw();
    ASSERT_EQ(w_, 48);
    ASSERT_EQ(h_, 36);
    const std::vector<uint8_t> alone = pixels_;
    // ...and in a portrait window twice as tall as wide: the game still draws at 48 x 36.
    renderer_->SetOutputSize(48, 96);
    Draw();
    ASSERT_EQ(w_, 48);
    ASSERT_EQ(h_, 36);
    EXPECT_EQ(Screen::width, 48);
    EXPECT_EQ(Screen::height, 36);
    EXPECT_EQ(pixels_, alone) << "the game's picture does not change with the window around it";

    auto path = std::filesystem::temp_directory_path() / ("dirtline-render-bars-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer_->SaveScreenshot(path.string()));
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    std::filesystem::remove(path);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(w, 48);
    ASSERT_EQ(h, 96);
    int barPixelsNotBlack = 0, picturePixelsChanged = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = png + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            if (y < 30 || y >= 66) {
                barPixelsNotBlack += p[0] != 0 || p[1] != 0 || p[2] != 0 || p[3] != 255;
            } else {
                const uint8_t* q = alone.data() + (static_cast<size_t>(y - 30) * 48 + static_cast<size_t>(x)) * 4;
                picturePixelsChanged += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
            }
        }
    stbi_image_free(png);
    EXPECT_EQ(barPixelsNotBlack, 0) << "30 black rows above and below";
    EXPECT_EQ(picturePixelsChanged, 0) << "the picture sits between them as drawn";
    ExpectColor(12, 18, {255, 255, 0});  // the square, so the picture is not just the background
    ExpectColor(40, 18, {0, 0, 255});

    // What the window shows: the same bars around the picture, when the offscreen window can
    // take that size.
    auto& ctx = OffscreenContext::Get();
    SDL_SetWindowSize(ctx.window, 48, 96);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(ctx.window, &dw, &dh);
    if (dw == 48 && dh == 96) {
        renderer_->Present();
        unsigned char shown[4 * 3] = {};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(12, 96 - 1 - 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shown);      // on the bar above
        glReadPixels(12, 96 - 1 - 48, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shown + 4);  // the square
        glReadPixels(12, 96 - 1 - 80, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shown + 8);  // on the bar below
        EXPECT_EQ((std::vector<int>{shown[0], shown[1], shown[2]}), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ((std::vector<int>{shown[4], shown[5], shown[6]}), (std::vector<int>{255, 255, 0}));
        EXPECT_EQ((std::vector<int>{shown[8], shown[9], shown[10]}), (std::vector<int>{0, 0, 0}));
    }
    SDL_SetWindowSize(ctx.window, 64, 48);
}
