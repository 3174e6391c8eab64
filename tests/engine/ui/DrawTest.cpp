// What the interface draws: panel alpha, clipping, the generated atlas, and where pixels land.
#include <cmath>

#include "UITestSupport.h"

using namespace engine;
using uitest::UIFixture;

namespace {

// Rasterises overlay draw calls the way the renderer does (straight alpha over black), so a
// test can look at pixels without a GL context.
struct SoftwareCanvas {
    int w, h;
    std::vector<glm::vec3> px;
    // Starts black, with rows stored from the top down. Drawing adds to what is already there, so
    // a second picture needs a new canvas.
    SoftwareCanvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height), glm::vec3(0)) {}
    glm::vec3 at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
    // Takes the nearest texel without filtering. The clamp matters at the far edge: on a 128 wide
    // texture u = 1.0 gives 128, which is brought back to 127. Without a texture the sample is
    // white, so the vertex colour shows unchanged.
    static glm::vec4 Sample(const Texture* t, glm::vec2 uv) {
        if (!t) return glm::vec4(1);
        int x = std::clamp(static_cast<int>(uv.x * t->width()), 0, t->width() - 1);
        int y = std::clamp(static_cast<int>(uv.y * t->height()), 0, t->height() - 1);
        const uint8_t* p = &t->pixels()[static_cast<size_t>((y * t->width() + x) * 4)];
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    // Treats the vertices as a plain triangle list, three at a time. Later calls blend over
    // earlier ones, so pass them in the order Collect returns them.
    void Draw(const OverlayDrawCall& call) {
        for (size_t i = 0; i + 2 < call.vertices.size(); i += 3) {
            const OverlayVertex *a = &call.vertices[i], *b = &call.vertices[i + 1], *c = &call.vertices[i + 2];
            glm::vec2 lo = glm::min(a->position, glm::min(b->position, c->position));
            glm::vec2 hi = glm::max(a->position, glm::max(b->position, c->position));
            // Twice the signed area, negative for one winding. Dividing the edge values by it
            // cancels the sign, so triangles of either winding are filled.
            float area = (b->position.x - a->position.x) * (c->position.y - a->position.y) -
                         (c->position.x - a->position.x) * (b->position.y - a->position.y);
            // A triangle without area covers nothing, and the weights below would divide by zero.
            if (area == 0) continue;
            for (int y = std::max(0, int(lo.y)); y < std::min(h, int(std::ceil(hi.y))); ++y)
                for (int x = std::max(0, int(lo.x)); x < std::min(w, int(std::ceil(hi.x))); ++x) {
                    // Coverage is decided at the pixel's centre. A rectangle from 600 to 680
                    // therefore fills pixels 600 to 679, and clipping uses the same point.
                    glm::vec2 p(x + 0.5f, y + 0.5f);
                    // The clip is in pixels: x and y are the top left corner, z and w the width
                    // and height. The cut is hard, with no fading near the border.
                    if (call.clip && (p.x < call.clip->x || p.y < call.clip->y || p.x > call.clip->x + call.clip->z ||
                                      p.y > call.clip->y + call.clip->w))
                        continue;
                    auto edge = [](glm::vec2 u, glm::vec2 v, glm::vec2 q) { return (v.x - u.x) * (q.y - u.y) - (q.x - u.x) * (v.y - u.y); };
                    // Barycentric weights: each corner's share is the area of the triangle formed
                    // by the point and the opposite side, over the whole. They sum to 1, so a
                    // negative one means that the point lies outside.
                    float wa = edge(b->position, c->position, p) / area, wb = edge(c->position, a->position, p) / area;
                    float wc = 1 - wa - wb;
                    if (wa < 0 || wb < 0 || wc < 0) continue;
                    glm::vec2 uv = a->uv * wa + b->uv * wb + c->uv * wc;
                    glm::vec4 col = a->color * wa + b->color * wb + c->color * wc;
                    glm::vec4 s = Sample(call.texture.get(), uv) * col;
                    glm::vec3& d = px[static_cast<size_t>(y * w + x)];
                    // Straight alpha: the colour is multiplied by its alpha here, not beforehand.
                    // White at alpha 0.25 over black gives 0.25.
                    d = glm::vec3(s) * s.w + d * (1 - s.w);
                }
        }
    }
};

// Gives 0 both for an empty list and for fully transparent vertices, so a test that means "nothing
// drawn" has to check for emptiness itself. Texture alpha is not looked at.
float MaxAlpha(const std::vector<OverlayDrawCall>& calls) {
    float m = 0;
    for (auto& c : calls)
        for (auto& v : c.vertices) m = std::max(m, v.color.w);
    return m;
}

}  // namespace

TEST_F(UIFixture, PanelAlphaMultipliesIntoEverythingBelowIt) {
    auto* outer = Child("In Game UI Panel");
    auto* outerPanel = outer->AddComponent<UIPanel>();
    auto* inner = Child("Joystick Panel", outer);
    auto* innerPanel = inner->AddComponent<UIPanel>();
    UISprite* s = Box("joystick", {0, 0}, {50, 50}, inner);
    s->SetAlpha(0.5f);
    // Set after the sprite exists, and before any Collect, so the alphas must be combined when the
    // interface is drawn. The product is 0.5 * 0.8 * 0.5 = 0.2.
    outerPanel->alpha = 0.5f;
    innerPanel->alpha = 0.8f;
    auto& overlay = rt.Service<Overlay>();
    EXPECT_NEAR(MaxAlpha(overlay.Collect()), 0.5f * 0.8f * 0.5f, 1e-6f);
    EXPECT_NEAR(s->finalAlpha(), 0.2f, 1e-6f);
    outerPanel->alpha = 0.0f;
    EXPECT_FLOAT_EQ(MaxAlpha(overlay.Collect()), 0.0f);
    // A switched-off panel shows nothing.
    outerPanel->alpha = 1.0f;
    // The outer panel is fully opaque again, so the empty result comes from the inner panel being
    // off. MaxAlpha could not show this, since it also gives 0 for invisible vertices.
    innerPanel->SetEnabled(false);
    EXPECT_TRUE(overlay.Collect().empty());
}

TEST_F(UIFixture, ALabelAndASpriteLandWhereTheLayoutSays) {
    UISprite* sprite = Box("Restart Sprite", {-300, 100}, {80, 40});
    sprite->color = {1, 0, 0, 1};
    auto* labelObject = Child("Level Name");
    labelObject->transform().SetLocalPosition({100, -50, 0});
    auto* label = labelObject->AddComponent<UILabel>();
    label->text = "HELLO WORLD";
    label->fontSize = 40;
    // With this pivot the object's position is the middle of the label's left edge, so the text
    // starts at x = 100 and is centred on y = -50.
    label->pivot = UIWidget::Pivot::Left;
    label->width = 600;
    label->height = 60;
    SoftwareCanvas canvas(1280, 720);
    for (auto& call : rt.Service<Overlay>().Collect()) canvas.Draw(call);
    // The sprite fills its rectangle: centre (-300, 100), 80 x 40 virtual units = pixels here.
    glm::vec2 c = Pixel({-300, 100});
    EXPECT_EQ(canvas.at(int(c.x), int(c.y)), glm::vec3(1, 0, 0));
    // The half size is 40 x 20, so an offset of (38, 18) is just inside the corner, while 42
    // across or 22 down is just outside.
    EXPECT_EQ(canvas.at(int(c.x) + 38, int(c.y) + 18), glm::vec3(1, 0, 0));
    EXPECT_EQ(canvas.at(int(c.x) + 42, int(c.y)), glm::vec3(0));
    EXPECT_EQ(canvas.at(int(c.x), int(c.y) + 22), glm::vec3(0));
    // The text's lit pixels sit inside the label's printed block, starting at its left edge.
    glm::vec2 size = label->printedSize();
    // The interface's y axis points up and the canvas's down, so half the printed height is added
    // before converting to reach the top edge.
    glm::vec2 topLeft = Pixel({100, -50 + size.y / 2});
    int minX = 9999, maxX = -1, minY = 9999, maxY = -1, lit = 0;
    // The sprite's red would pass the brightness test too, but its right edge is at pixel 380, so
    // starting past 500 leaves just the label's pixels. The extremes start at impossible values
    // that the first lit pixel replaces.
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            if (x > 500 && canvas.at(x, y).x > 0.5f) {
                ++lit;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    // Fatal, since with no lit pixels the extremes would keep their starting values and the checks
    // below would mean nothing.
    ASSERT_GT(lit, 200);
    // The left and right edges get a few pixels of slack because glyphs carry blank space at their
    // sides and faint edge pixels fall below the 0.5 threshold.
    EXPECT_NEAR(minX, topLeft.x, 5);
    EXPECT_NEAR(maxX, topLeft.x + size.x, 5);
    EXPECT_GE(minY, topLeft.y);
    EXPECT_LE(maxY, topLeft.y + size.y);
}

TEST_F(UIFixture, ClippingCutsWhatLiesOutsideThePanelWindow) {
    auto* list = Child("Levels");
    auto* panel = list->AddComponent<UIPanel>();
    panel->clipping = UIPanel::Clipping::SoftClip;
    // The region is a centre and a size: 100 x 100 around the panel's origin covers pixels 590 to
    // 690 across. The row is 300 wide, from 490 to 790, so the pixels that go missing are cut by
    // the clip and not by the sprite's own edge.
    panel->baseClipRegion = {0, 0, 100, 100};
    UISprite* wide = Box("row", {0, 0}, {300, 50}, list);
    wide->color = {0, 1, 0, 1};
    SoftwareCanvas canvas(1280, 720);
    for (auto& call : rt.Service<Overlay>().Collect()) canvas.Draw(call);
    EXPECT_EQ(canvas.at(640 + 45, 360), glm::vec3(0, 1, 0));
    EXPECT_EQ(canvas.at(640 + 60, 360), glm::vec3(0));
    // Scrolling shifts the window with the clip offset.
    panel->clipOffset = {100, 0};
    // A second canvas, because the first still holds the pixels drawn before the scroll.
    SoftwareCanvas moved(1280, 720);
    for (auto& call : rt.Service<Overlay>().Collect()) moved.Draw(call);
    EXPECT_EQ(moved.at(640 + 60, 360), glm::vec3(0, 1, 0));
    EXPECT_EQ(moved.at(640 - 10, 360), glm::vec3(0));
}

TEST_F(UIFixture, ProgressBarCutsItsForeground) {
    UISprite* fg = Box("Progress Bar", {0, 0}, {200, 20});
    fg->color = {1, 1, 1, 1};
    auto* bar = fg->gameObject().AddComponent<UIProgressBar>();
    bar->foregroundWidget = fg;
    // A value outside the bar's 0 to 1 range, so the check below fails if the callback never ran.
    float changed = -1;
    bar->onChange.push_back([&](float v) { changed = v; });
    bar->SetValue(0.3f);
    EXPECT_FLOAT_EQ(changed, 0.3f);
    SoftwareCanvas canvas(1280, 720);
    for (auto& call : rt.Service<Overlay>().Collect()) canvas.Draw(call);
    // The bar is 200 wide and starts at pixel 540. At 0.3 it shows 60 pixels, up to 600, so 595 is
    // lit and 605 is not.
    EXPECT_EQ(canvas.at(640 - 100 + 55, 360), glm::vec3(1));
    EXPECT_EQ(canvas.at(640 - 100 + 65, 360), glm::vec3(0));
    bar->SetValue(7.0f);
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
}

TEST_F(UIFixture, TheGeneratedAtlasHoldsEverySpriteTheGameNames) {
    auto atlas = rt.Service<UISystem>().defaultAtlas();
    ASSERT_TRUE(atlas);
    std::vector<std::string> names = {"alt_trick_button1", "alt_trick_button1_pressed", "alt_trick_button2",
                                      "alt_trick_button2_pressed", "spin_button", "spin_button_pressed",
                                      "oppo_spin_button", "oppo_spin_button_pressed", "newStar_filled", "star_filled",
                                      "joystick_outer", "joystick_inner", "pump_button", "help_button",
                                      "help_button_pressed", "pause_button", "pause_button_pressed", "restart_button",
                                      "stop_recording_button", "trick_modifier_ONE", "trick_modifier_ONE_pressed",
                                      "Tick", "tut_5_8", "white"};
    // Adds tut_1_1 to tut_1_8, then seven for each of the rows 2 to 5. Row 5 has an eighth, which
    // is why tut_5_8 stands in the list above.
    for (int i = 1; i <= 8; ++i) names.push_back("tut_1_" + std::to_string(i));
    for (int w = 2; w <= 5; ++w)
        for (int i = 1; i <= 7; ++i) names.push_back("tut_" + std::to_string(w) + "_" + std::to_string(i));
    for (auto& n : names) EXPECT_NE(atlas->GetSprite(n), nullptr) << n;
    // Sprites do not overlap and lie inside the texture.
    auto all = atlas->spriteNames();
    for (size_t i = 0; i < all.size(); ++i) {
        auto* a = atlas->GetSprite(all[i]);
        EXPECT_LE(a->x + a->width, atlas->texture()->width());
        EXPECT_LE(a->y + a->height, atlas->texture()->height());
        for (size_t j = i + 1; j < all.size(); ++j) {
            auto* b = atlas->GetSprite(all[j]);
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis; sharing an edge is allowed. Starting j after i looks at each pair once.
            bool apart = a->x + a->width <= b->x || b->x + b->width <= a->x || a->y + a->height <= b->y || b->y + b->height <= a->y;
            EXPECT_TRUE(apart) << all[i] << " overlaps " << all[j];
        }
    }
    // A pressed variant is the same shape a shade darker.
    auto* up = atlas->GetSprite("pause_button");
    auto* down = atlas->GetSprite("pause_button_pressed");
    // Reads the red byte at an offset from the sprite's own corner, so the same offset is the same
    // spot of the shape in both variants wherever they sit in the atlas.
    auto pixel = [&](const UIAtlas::Sprite* s, int dx, int dy) {
        return atlas->texture()->pixels()[static_cast<size_t>(((s->y + dy) * atlas->texture()->width() + s->x + dx) * 4)];
    };
    EXPECT_LT(pixel(down, 20, 48), pixel(up, 20, 48));
}

TEST_F(UIFixture, SpritesDrawFromAReplacementAtlasOnceSet) {
    const char* sd = R"({"name":"sd","sprites":[{"name":"star_filled","size":[16,16],"layers":[{"shape":"circle","color":"#ff0000"}]}]})";
    const char* hd = R"({"name":"hd","sprites":[{"name":"star_filled","size":[64,64],"layers":[{"shape":"star","color":"#ffcc00"}]}]})";
    std::string error;
    auto reference = UIAtlas::FromDescription(sd, nullptr, &error);
    // Both atlases name their sprite star_filled. The sprites keep pointing at the first atlas, so
    // the name is what connects them to the replacement. No font is needed, as neither description
    // has a text layer.
    auto replacement = UIAtlas::FromDescription(hd, nullptr, &error);
    ASSERT_TRUE(reference && replacement) << error;
    std::vector<UISprite*> sprites;
    for (int i = 0; i < 3; ++i) {
        sprites.push_back(Box("star" + std::to_string(i), {i * 100.0f, 0}, {64, 64}));
        sprites.back()->atlas = reference;
        sprites.back()->spriteName = "star_filled";
    }
    auto& overlay = rt.Service<Overlay>();
    ASSERT_EQ(overlay.Collect().size(), 1u);  // one texture: batched into one call
    EXPECT_EQ(overlay.calls()[0].texture, reference->texture());
    // Set once on the atlas and not on the sprites: the next Collect must pick it up for all
    // three, still in one batch.
    reference->replacement = replacement;
    ASSERT_EQ(overlay.Collect().size(), 1u);
    EXPECT_EQ(overlay.calls()[0].texture, replacement->texture());
    sprites[0]->MakePixelPerfect();
    // The box was 64 wide from the start, so this shows that the size was not taken from the 16
    // texel sprite of the replaced atlas.
    EXPECT_FLOAT_EQ(sprites[0]->width, 64.0f);
}

TEST(UIAtlasDescription, MistakesAreNamed) {
    std::string error;
    EXPECT_EQ(UIAtlas::FromDescription("{not json", nullptr, &error), nullptr);
    // Sizes that would ask for an enormous texture, numbers that do not fit, hostile nesting.
    for (const std::string& text :
         {std::string(R"({"width": 4294967297, "sprites": []})"), std::string(R"({"width": -8, "sprites": []})"),
          std::string(R"({"sprites": [{"name": "tall", "size": [4, 1000000], "layers": []}]})"),
          std::string(R"({"padding": 1e999, "sprites": []})"), "{\"sprites\": " + std::string(100000, '[') + "}"}) {
        // Cleared so that a message found afterwards belongs to this text. The first width is 2^32
        // + 1, which would wrap to a harmless looking 1 in 32 bits, and the 100000 open brackets
        // would exhaust the stack of a parser that recurses without a limit.
        error.clear();
        EXPECT_EQ(UIAtlas::FromDescription(text, nullptr, &error), nullptr) << text.substr(0, 60);
        EXPECT_FALSE(error.empty());
        // Keeps the message short even for the text of more than 100000 characters, so it cannot
        // simply quote its input.
        EXPECT_LT(error.size(), 300u) << error;
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(UIAtlas::FromDescription(R"({"sprites":[{"name":"blob","size":[8,8],"layers":[{"shape":"blob"}]}]})", nullptr, &error), nullptr);
    EXPECT_NE(error.find("blob"), std::string::npos);
    EXPECT_NE(error.find("unknown shape"), std::string::npos);
    // Valid JSON and a known shape, but no font was passed, so the text layer has to be refused
    // and not left blank.
    EXPECT_EQ(UIAtlas::FromDescription(R"({"sprites":[{"name":"t","size":[8,8],"layers":[{"shape":"text","text":"x"}]}]})", nullptr, &error), nullptr);
    EXPECT_NE(error.find("font"), std::string::npos);
}

TEST_F(UIFixture, SlicedSpritesKeepTheirBorders) {
    const char* desc = R"({"sprites":[{"name":"frame","size":[30,30],"border":[10,10,10,10],"layers":[{"shape":"roundrect","color":"#0000ff"},{"shape":"roundrect","rect":[10,10,10,10],"color":"#ff0000"}]}]})";
    std::string error;
    auto atlas = UIAtlas::FromDescription(desc, nullptr, &error);
    ASSERT_TRUE(atlas) << error;
    UISprite* s = Box("frame", {0, 0}, {300, 100});
    s->atlas = atlas;
    s->spriteName = "frame";
    // Plain stretching would widen the 30 texel frame ten times, making the left border 100 pixels
    // wide, and the pixel 15 in from the edge would be blue. Slicing stretches the middle alone,
    // so it is red.
    s->type = UISprite::Type::Sliced;
    SoftwareCanvas canvas(1280, 720);
    for (auto& call : rt.Service<Overlay>().Collect()) canvas.Draw(call);
    EXPECT_EQ(canvas.at(640 - 150 + 5, 360), glm::vec3(0, 0, 1));  // the left border stays 10 wide
    EXPECT_EQ(canvas.at(640 - 150 + 15, 360), glm::vec3(1, 0, 0)); // then the stretched middle
    EXPECT_EQ(canvas.at(640 + 100, 360 - 45), glm::vec3(0, 0, 1)); // the top border
}

// The same description painted at scale 2 (the large-screen atlas): twice the texels, and a
// sliced sprite drawn from it keeps its frame 10 units wide on screen, not 20.
TEST_F(UIFixture, AnAtlasPaintedAtScaleTwoKeepsItsSpritesSizeOnScreen) {
    const char* desc = R"({"width":64,"padding":1,"sprites":[{"name":"frame","size":[30,30],"border":[10,10,10,10],"layers":[{"shape":"roundrect","color":"#0000ff"},{"shape":"roundrect","rect":[10,10,10,10],"color":"#ff0000"}]}]})";
    std::string error;
    auto sd = UIAtlas::FromDescription(desc, nullptr, &error);
    auto hd = UIAtlas::FromDescription(desc, nullptr, &error, 2);
    ASSERT_TRUE(sd && hd) << error;
    const UIAtlas::Sprite* small = sd->GetSprite("frame");
    const UIAtlas::Sprite* large = hd->GetSprite("frame");
    EXPECT_EQ(large->width, 2 * small->width);
    EXPECT_EQ(large->border, 2.0f * small->border);
    EXPECT_EQ(hd->texture()->width(), 128);
    // Units per texel. The 20 texel border of the large atlas times 0.5 gives back 10 units, which
    // is how both scales look the same size on screen.
    EXPECT_FLOAT_EQ(hd->pixelSize, 0.5f);
    // The layers are scaled with the canvas: the middle square spans texels 20 to 40 at scale 2,
    // 10 to 20 at scale 1.
    auto texel = [](const UIAtlas& a, const UIAtlas::Sprite& s, int x, int y) {
        const uint8_t* p = &a.texture()->pixels()[(static_cast<size_t>(s.y + y) * a.texture()->width() + s.x + x) * 4];
        return glm::ivec3(p[0], p[1], p[2]);
    };
    // Column 12 tells the scales apart: in the large atlas it still lies in the border, as the
    // middle starts at 20, while in the small one it is already red.
    EXPECT_EQ(texel(*hd, *large, 12, 30), glm::ivec3(0, 0, 255));
    EXPECT_EQ(texel(*hd, *large, 24, 30), glm::ivec3(255, 0, 0));
    EXPECT_EQ(texel(*sd, *small, 12, 15), glm::ivec3(255, 0, 0));

    UISprite* s = Box("frame", {0, 0}, {300, 100});
    s->atlas = hd;
    s->spriteName = "frame";
    s->type = UISprite::Type::Sliced;
    SoftwareCanvas canvas(1280, 720);
    for (auto& call : rt.Service<Overlay>().Collect()) canvas.Draw(call);
    EXPECT_EQ(canvas.at(640 - 150 + 5, 360), glm::vec3(0, 0, 1));
    // 15 units in is past the 10 unit border. If the 20 texels were taken as units, this pixel
    // would still be blue.
    EXPECT_EQ(canvas.at(640 - 150 + 15, 360), glm::vec3(1, 0, 0));
    s->MakePixelPerfect();
    // 60 texels at 0.5 units each.
    EXPECT_FLOAT_EQ(s->width, 30.0f) << "a pixel-perfect sprite of the large atlas has the small one's size";

    for (int bad : {0, 5}) {
        // Both values are refused with a message that names the scale, and no atlas is returned.
        EXPECT_EQ(UIAtlas::FromDescription(desc, nullptr, &error, bad), nullptr);
        EXPECT_NE(error.find("scale"), std::string::npos) << error;
    }
}

// A widget faded out to nothing adds no triangles (they would change no pixel), and the
// interface painted again frame after frame fills the vertex lists of the frame before.
TEST_F(UIFixture, FadedOutWidgetsAddNothingAndRepaintingReusesTheLists) {
    UISprite* shown = Box("Pause Sprite", {-100, 0}, {40, 40});
    // Larger than the screen, like a fade cover, so drawing it while invisible would cost a blend
    // on each pixel for no change.
    UISprite* faded = Box("Fade", {0, 0}, {4000, 4000});
    faded->SetAlpha(0.0f);
    auto& overlay = rt.Service<Overlay>();
    auto vertexCount = [](const std::vector<OverlayDrawCall>& calls) {
        size_t n = 0;
        for (auto& c : calls) n += c.vertices.size();
        return n;
    };
    EXPECT_EQ(vertexCount(overlay.Collect()), 6u);  // the shown sprite's quad only
    // Barely visible still counts: the cut is at nothing, not at some small alpha. Two quads of
    // two triangles give 12 vertices.
    faded->SetAlpha(0.01f);
    EXPECT_EQ(vertexCount(overlay.Collect()), 12u);
    faded->SetAlpha(0.0f);
    shown->SetAlpha(1.0f);
    ASSERT_EQ(overlay.Collect().size(), 1u);
    // Taken after the list has settled with one quad in it. The same address in later frames shows
    // that the vertex storage was refilled in place and not allocated again.
    const OverlayVertex* first = overlay.calls()[0].vertices.data();
    for (int frame = 0; frame < 3; ++frame) {
        // Collect runs anew each time with nothing changed, so the list needs no more room than
        // before and has no reason to move.
        ASSERT_EQ(overlay.Collect().size(), 1u);
        EXPECT_EQ(overlay.calls()[0].vertices.data(), first) << "frame " << frame;
    }
}
