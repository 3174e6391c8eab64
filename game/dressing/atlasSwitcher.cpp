/*
 * Each frame the window's pixel size is tested against two limits, and the reference atlas and
 * font are pointed at the high-resolution set or released from it through their replacement
 * pointers. Awake finds the references and applies the first choice; Update applies again only
 * when the answer changes. The high set is loaded the first time it is wanted and then kept, so
 * later switches only move pointers.
 */
#include "game/dressing/atlasSwitcher.h"

#include "engine/core/Application.h"
#include "engine/platform/FileIO.h"
#include "engine/render/Screen.h"
#include "engine/ui/AtlasCache.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UISystem.h"

namespace dirtline {

namespace {
constexpr int highScale = 2;
constexpr int highRows = 1000, highColumns = 1800;
constexpr float baseBakeSize = 48.0f;  // the default font's baked size
}  // namespace

bool atlasSwitcher::WantsHighResolution(int pixelWidth, int pixelHeight) {
    // Either limit is enough: 1920 by 900 passes on its columns and 1280 by 1024 on its rows,
    // while 1600 by 900 passes on neither.
    return pixelHeight >= highRows || pixelWidth >= highColumns;
}

void atlasSwitcher::Awake() {
    const bool duplicate = Instance && Instance != this;
    if (duplicate) {
        runtime().Destroy(&gameObject());
    } else {
        runtime().DontDestroyOnLoad(&gameObject());
        Instance = this;
    }
    if (disableInEditor && engine::Application::isEditor) return;
    auto& ui = runtime().Service<engine::UISystem>();
    // The references must be filled before Apply, which loads nothing without an atlas.
    if (!ReferenceAtlas) ReferenceAtlas = ui.defaultAtlas();
    if (!ReferenceFont) ReferenceFont = ui.defaultFont();
    Apply(WantsHighResolution(engine::Screen::width, engine::Screen::height));
}

void atlasSwitcher::Update() {
    if (disableInEditor && engine::Application::isEditor) return;
    const bool high = WantsHighResolution(engine::Screen::width, engine::Screen::height);
    // applied_ makes the first pass count even when the low set is wanted and high_ is already
    // false, as when Awake returned early in the editor.
    if (!applied_ || high != high_) Apply(high);
}

void atlasSwitcher::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the one that stays.
    if (Instance == this) Instance = nullptr;
}

void atlasSwitcher::Apply(bool high) {
    applied_ = true;
    high_ = high;
    if (high && !hdAtlas_ && ReferenceAtlas) {
        auto& ui = runtime().Service<engine::UISystem>();
        const std::string fontPath = ui.contentFolder + "/ui/fonts/DejaVuSans.ttf";
        // Without the font file hdFont_ stays null: the atlas is laid out with the reference font,
        // and the font gets no replacement.
        if (engine::FileIO::Exists(fontPath)) hdFont_ = engine::UIFont::Load(fontPath, baseBakeSize * highScale, HDFontName);
        // Laid out now, painted when its texels are first drawn (or read back from the data
        // folder's copy); the painting keeps its font alive, and its copy is written off the
        // main loop.
        engine::UIAtlas::LoadOptions options;
        options.scale = highScale;
        options.cacheFolder = engine::AtlasCache::DefaultFolder();
        options.deferPainting = true;
        hdAtlas_ = engine::UIAtlas::Load(ui.contentFolder + "/ui/atlas.json", hdFont_ ? hdFont_ : ReferenceFont, options);
    }
    ReplacementAtlas = high ? hdAtlas_ : nullptr;
    ReplacementFont = high ? hdFont_ : nullptr;
    if (ReferenceAtlas) ReferenceAtlas->replacement = ReplacementAtlas;
    if (ReferenceFont) ReferenceFont->replacement = ReplacementFont;
}

}  // namespace dirtline
