#include "game/menus/MenuScreens.h"

#include <functional>
#include <string>

#include "engine/input/VirtualButton.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Resources.h"
#include "engine/ui/UI.h"
#include "game/menus/ClearOfMenuButton.h"
#include "game/menus/DifficultySelectBackgroundController.h"
#include "game/menus/Driver.h"
#include "game/menus/FitToScreenWidth.h"
#include "game/menus/LevelSelectBackgroundController.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuHooks.h"
#include "game/menus/MenuLooks.h"
#include "game/menus/ModelController.h"
#include "game/menus/TapToPlayController.h"
#include "game/menus/TopMessageController.h"
#include "game/menus/characterSelectBackButton.h"
#include "game/menus/characterSelectButton.h"
#include "game/menus/diffPanelTweenIn.h"
#include "game/menus/levelDetailsController.h"
#include "game/menus/levelDifficultyController.h"
#include "game/menus/levelItemController.h"
#include "game/menus/levelListController.h"
#include "game/menus/lockedWorldNotice.h"
#include "game/menus/lookNameDisplay.h"
#include "game/menus/menuButtonDriver.h"
#include "game/menus/menuButtonsScaleAndPosition.h"
#include "game/menus/newDifficultyController.h"
#include "game/menus/optionsBackButton.h"
#include "game/menus/optionsButton.h"
#include "game/menus/scaleLevelDetails.h"
#include "game/menus/tutorialBackButton.h"
#include "game/menus/tutorialButton.h"
#include "game/menus/tutorialButtonDriver.h"
#include "game/menus/worldSelectClick.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/UnitAnchor.h"
#include "game/progression/GameManager.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace {

using engine::GameObject;
using engine::Runtime;
using engine::Transform;

const glm::vec4 kDarkText{0.08f, 0.08f, 0.10f, 1.0f};
// Nearly opaque: the rider model behind a panel would show through its rows and muddle them.
const glm::vec4 kPanelColor{0.10f, 0.12f, 0.16f, 0.97f};
// The buttons held in a corner (MENU, BACK): their middle from the corner and their size. Their
// margin from the side of the screen is also the room other things keep from them.
const glm::vec2 kCornerButtonCentre{90.0f, -45.0f};
const glm::vec2 kCornerButtonSize{150.0f, 56.0f};
const float kCornerButtonMargin = kCornerButtonCentre.x - kCornerButtonSize.x * 0.5f;
const glm::vec4 kCardColor{0.92f, 0.95f, 1.0f, 1.0f};  // the card's own blue gradient shows
constexpr const char* kBackClickSound = "tutorial_menu_button";
constexpr const char* kTierSwipeSound = "difficulty_swipe";

// The environment pictures: woods, canyon, ranch, peak.
const MenuPicture kWoods{"background", {0.33f, 0.52f, 0.30f, 1.0f}};
const MenuPicture kCanyon{"background", {0.78f, 0.48f, 0.28f, 1.0f}};
const MenuPicture kRanch{"background", {0.70f, 0.62f, 0.38f, 1.0f}};
const MenuPicture kPeak{"background", {0.42f, 0.55f, 0.74f, 1.0f}};

GameObject* Node(Runtime& rt, Transform* parent, const std::string& name, glm::vec2 at = {0.0f, 0.0f}) {
    return MenuNode(rt, parent, name, at);
}
engine::UILabel* Label(Runtime& rt, Transform* parent, const std::string& name, const std::string& text, glm::vec2 at,
                       float size, float width, glm::vec4 color = glm::vec4(1.0f), int depth = 4) {
    return MenuLabel(rt, parent, name, text, at, size, width, color, depth);
}
engine::UISprite* Sprite(Runtime& rt, Transform* parent, const std::string& name, const std::string& sprite, glm::vec2 at,
                         glm::vec2 size, glm::vec4 color, int depth) {
    return MenuSprite(rt, parent, name, sprite, at, size, color, depth);
}
GameObject* Button(Runtime& rt, Transform* parent, const std::string& name, const std::string& text, glm::vec2 at,
                   glm::vec2 size, std::function<void()> onClick = {}, float textSize = 22.0f) {
    return MenuButton(rt, parent, name, text, at, size, std::move(onClick), textSize);
}

// An option button of the options and character select.
GameObject* OptionButton(Runtime& rt, Transform* parent, const std::string& name, const std::string& text, glm::vec2 at,
                         std::function<void()> onClick) {
    return Button(rt, parent, name, text, at, {150.0f, 46.0f}, std::move(onClick), kSmallestText);
}

// A slide between an off-screen spot and the place the element rests at.
engine::TweenPosition* Slide(GameObject& o, glm::vec3 hidden, glm::vec3 shown, float seconds = 0.5f) {
    auto* tween = o.AddComponent<engine::TweenPosition>();
    tween->from = hidden;
    tween->to = shown;
    tween->duration = seconds;
    tween->method = engine::UITweener::Method::EaseOut;
    tween->SetEnabled(false);
    o.transform().SetLocalPosition(hidden);
    return tween;
}

engine::UIProgressBar* ProgressBar(Runtime& rt, Transform* parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                                   int depth) {
    auto* back = Sprite(rt, parent, name, "progress_track", at, size, kBarTrackColor, depth);
    auto* fill = Sprite(rt, &back->transform(), "Foreground", "progress_fg", {0.0f, 0.0f}, size, kSelectedColor, depth + 1);
    auto* bar = back->gameObject().AddComponent<engine::UIProgressBar>();
    bar->foregroundWidget = fill;
    bar->SetValue(0.0f);
    return bar;
}

GameObject* UiRoot(Runtime& rt, const std::string& name) {
    GameObject* root = rt.CreateObject(name);
    // The menus are laid out on 1280 x 720 units: a narrower screen (4:3) shows all 1280 across
    // with more room above and below; a wider one shows all 720 down.
    auto* ui = root->AddComponent<engine::UIRoot>();
    ui->fitWidth = true;
    Node(rt, &root->transform(), "Camera")->AddComponent<engine::UICamera>();
    return root;
}

// The line each screen keeps for telling the player why a choice was turned down.
void MessageLine(Runtime& rt, Transform* root) {
    auto* label = Label(rt, root, kMenuMessageObject, "", {0.0f, -335.0f}, kSmallestText, 1100.0f, kSelectedColor, 20);
    label->effectStyle = engine::UILabel::Effect::Outline;
}

// A button in the top-left corner: drawn as a sprite, pressed as an on-screen button. The
// object named `name` holds the button; with `slides` it rests off screen until its tween
// brings it in.
template <class ButtonComponent>
GameObject* CornerButton(Runtime& rt, Transform* parent, const std::string& name, const std::string& text,
                         bool slides) {
    GameObject* corner = Node(rt, parent, name + " Corner");
    auto* anchor = corner->AddComponent<engine::UIAnchor>();
    anchor->side = engine::UIAnchor::Side::TopLeft;
    corner->AddComponent<UnitAnchor>();  // clear of a phone's camera cut-out
    // Inset in interface units (not pixels), so the button stays whole on a large screen.
    GameObject* inset = Node(rt, &corner->transform(), name + " Inset", kCornerButtonCentre);
    GameObject* o = Node(rt, &inset->transform(), name);
    if (slides) Slide(*o, {-400.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.3f);
    Sprite(rt, &o->transform(), "Sprite", "button", {0.0f, 0.0f}, kCornerButtonSize, kSelectedColor, 6);
    Label(rt, &o->transform(), "Label", text, {0.0f, 0.0f}, 22.0f, 140.0f, kDarkText, 7);
    auto* button = o->AddComponent<engine::VirtualButton>();
    button->relativeToScreen = true;
    button->region = {0.0f, 0.0f, 0.15f, 0.14f};
    button->visible = false;
    o->AddComponent<ButtonComponent>();
    return o;
}

GameObject* CameraMarker(Runtime& rt, const std::string& name, glm::vec3 position, glm::vec3 euler) {
    GameObject* o = rt.CreateObject(name);
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    return o;
}

// The furthest world opened picks the menu's sky; with all five open the woods return.
const char* MenuSky() {
    GameData& data = GameData::Main();
    if (data.GetInt(StorageKeys::UnlockWorld(5)) == 1) return "woodland_sky";
    if (data.GetInt(StorageKeys::UnlockWorld(4)) == 1) return "mountain_sky_DIF";
    if (data.GetInt(StorageKeys::UnlockWorld(3)) == 1) return "ranch_sky";
    if (data.GetInt(StorageKeys::UnlockWorld(2)) == 1) return "canyon_sky";
    return "woodland_sky";
}

// The 3D part of the main menu: the rider on a patch of dirt, the camera and its three spots.
void BuildMenuStage(Runtime& rt, const RiderModelMaker& maker) {
    namespace P = engine::Primitives;
    // The dirt reaches past the bottom and the sides of every screen shape, and back to the
    // backdrop's hills.
    auto* ground = rt.CreateObject("Ground");
    ground->transform().SetPosition({1.6f, -0.15f, 60.0f});
    ground->AddComponent<engine::MeshFilter>(P::Box({400.0f, 0.3f, 140.0f}));
    ground->AddComponent<engine::MeshRenderer>(engine::Resources::Load<engine::Material>("Terrain/dirt"));

    auto* sun = rt.CreateObject("Directional Light");
    sun->transform().SetEulerAngles({40, -35, 0});
    sun->AddComponent<engine::Light>();

    const glm::vec3 riderAt{1.6f, 0.0f, 0.0f};
    GameObject* rider = maker.build ? maker.build(rt, riderAt) : rt.CreateObject("Rider Model");
    rider->name = "Rider Model";
    auto* model = rider->AddComponent<ModelController>();
    model->rider = rider;
    model->applyRiderLook = maker.applyRiderLook;
    model->applyBikePaint = maker.applyBikePaint;

    GameObject* home = CameraMarker(rt, "Main Camera From", {0.4f, 1.1f, -6.2f}, {5, 0, 0});
    CameraMarker(rt, "Main Camera To", {1.6f, 1.0f, -4.8f}, {4, 0, 0});
    CameraMarker(rt, "Main Camera Tutorial Select", {-1.2f, 1.6f, -6.0f}, {8, 14, 0});
    CameraMarker(rt, "Main Camera Options", {3.6f, 1.6f, -6.0f}, {8, -14, 0});

    GameObject* cameraObject = rt.CreateObject("Main Camera");
    cameraObject->transform().SetPosition(home->transform().position());
    cameraObject->transform().SetRotation(home->transform().rotation());
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 30.0f;
    camera->skyMaterial = engine::Resources::Load<engine::Material>(MenuSky());
    auto* move = cameraObject->AddComponent<engine::TweenTransform>();
    move->from = &home->transform();
    move->to = &home->transform();
    move->method = engine::UITweener::Method::EaseInOut;
    move->SetEnabled(false);
}

void BuildFrontScreen(Runtime& rt, Transform* root, MainMenuController* menu) {
    // The logo: scales in, then bounces.
    // The word is painted into the logo sprite itself; the sprite keeps its own shape.
    auto* logo = Sprite(rt, root, "Logo", "logo", {-330.0f, 215.0f}, {408.0f, 136.0f}, glm::vec4(1.0f), 3);
    auto* grow = logo->gameObject().AddComponent<engine::TweenScale>();
    grow->from = glm::vec3(0.0001f);
    grow->to = glm::vec3(1.0f);
    grow->duration = 0.6f;
    grow->method = engine::UITweener::Method::EaseOut;
    grow->SetEnabled(false);
    auto* bounce = logo->gameObject().AddComponent<engine::TweenPosition>();
    bounce->from = glm::vec3(-330.0f, 215.0f, 0.0f);
    bounce->to = glm::vec3(-330.0f, 227.0f, 0.0f);
    bounce->duration = 0.9f;
    bounce->style = engine::UITweener::Style::PingPong;
    bounce->method = engine::UITweener::Method::EaseInOut;
    bounce->SetEnabled(false);

    // The menu buttons.
    GameObject* buttons = Node(rt, root, "Menu Buttons");
    Slide(*buttons, {-1100.0f, -20.0f, 0.0f}, {-330.0f, -20.0f, 0.0f});
    auto* column = Node(rt, &buttons->transform(), "Column");
    column->AddComponent<menuButtonsScaleAndPosition>()->requestedScale = 0.8f;
    const glm::vec2 size{420.0f, 78.0f};
    float y = 150.0f;
    const float step = 98.0f;
    Button(rt, &column->transform(), "Play", "PLAY", {0.0f, y}, size, {}, 32.0f)
        ->AddComponent<Driver>()
        ->levelName = "Difficulty Select";
    y -= step;
    GameObject* tutorial = Button(rt, &column->transform(), "Tutorial Button", "TUTORIALS", {0.0f, y}, size, {}, 32.0f);
    tutorial->AddComponent<tutorialButton>();
    auto* pulse = tutorial->AddComponent<engine::TweenScale>();
    pulse->from = glm::vec3(1.0f);
    pulse->to = glm::vec3(1.08f);
    pulse->duration = 0.6f;
    pulse->style = engine::UITweener::Style::PingPong;
    pulse->SetEnabled(false);
    auto* arrow = Sprite(rt, &column->transform(), "Tutorial Arrow", "tutorial_arrow", {260.0f, y}, {70.0f, 50.0f},
                         kSelectedColor, 4);
    auto* nudge = arrow->gameObject().AddComponent<engine::TweenPosition>();
    nudge->from = glm::vec3(260.0f, y, 0.0f);
    nudge->to = glm::vec3(290.0f, y, 0.0f);
    nudge->duration = 0.5f;
    nudge->style = engine::UITweener::Style::PingPong;
    nudge->SetEnabled(false);
    arrow->SetEnabled(false);
    y -= step;
    Button(rt, &column->transform(), "Character Select", "RIDER AND BIKE", {0.0f, y}, size, {}, 32.0f)
        ->AddComponent<characterSelectButton>();
    y -= step;
    Button(rt, &column->transform(), "Options Button", "OPTIONS", {0.0f, y}, size, {}, 32.0f)->AddComponent<optionsButton>();
    y -= step;
    if (rt.HasScene(kTestTrackScene))
        Button(rt, &column->transform(), "Test Track", "TEST TRACK", {0.0f, y}, size, {}, 32.0f)
            ->AddComponent<Driver>()
            ->levelName = kTestTrackScene;

    // The maker's page and the game services, held at their distance from the bottom edge: a
    // screen taller than 16:9 shows more units below the middle, while the rider stands where
    // the camera puts him, so buttons placed from the middle would rise into his feet.
    GameObject* corner = Node(rt, root, "Bottom Buttons");
    corner->AddComponent<engine::UIAnchor>()->side = engine::UIAnchor::Side::Bottom;
    GameObject* more = Node(rt, &corner->transform(), "More Games Button");
    Slide(*more, {900.0f, 70.0f, 0.0f}, {500.0f, 70.0f, 0.0f});
    Button(rt, &more->transform(), "Corvidworks", "CORVIDWORKS", {0.0f, 0.0f}, {220.0f, 50.0f},
           [menu] { menu->CorvidworksPressed(); }, 20.0f);
    GameObject* gpgs = Node(rt, &corner->transform(), "GPGS Buttons");
    // Both buttons stay inside a 16:9 screen's right edge (640 units from the middle).
    Slide(*gpgs, {400.0f, -440.0f, 0.0f}, {400.0f, 160.0f, 0.0f});
    Button(rt, &gpgs->transform(), "Achievements", "ACHIEVEMENTS", {-110.0f, 0.0f}, {200.0f, 50.0f},
           [menu] { menu->AchievementsPressed(); }, kSmallestText);
    Button(rt, &gpgs->transform(), "Leaderboards", "LEADERBOARDS", {110.0f, 0.0f}, {200.0f, 50.0f},
           [menu] { menu->LeaderboardsPressed(); }, kSmallestText);
    Button(rt, &gpgs->transform(), "GameCircle", "GAMECIRCLE", {0.0f, 60.0f}, {200.0f, 50.0f}, {}, kSmallestText);
}

void BuildCharacterSelect(Runtime& rt, Transform* root, MainMenuController* menu) {
    // The rows keep their distance from the top and bottom edges: a window narrower than 16:9
    // shows more than 720 units down, while the rider model fills the same share of its height,
    // so rows placed from the middle would land on his helmet and his wheels. Out of sight they
    // wait well past those edges.
    GameObject* top = Node(rt, root, "Character Top");
    top->AddComponent<engine::UIAnchor>()->side = engine::UIAnchor::Side::Top;
    GameObject* bottom = Node(rt, root, "Character Bottom");
    bottom->AddComponent<engine::UIAnchor>()->side = engine::UIAnchor::Side::Bottom;
    GameObject* toggles = Node(rt, &top->transform(), "Toggle buttons");
    Slide(*toggles, {0.0f, 400.0f, 0.0f}, {0.0f, -90.0f, 0.0f});
    OptionButton(rt, &toggles->transform(), "Rider Button", "RIDER", {-90.0f, 0.0f}, [menu] { menu->RiderButtonPressed(); });
    OptionButton(rt, &toggles->transform(), "Bike button", "BIKE", {90.0f, 0.0f}, [menu] { menu->BikeButtonPressed(); });
    GameObject* scroll = Node(rt, &bottom->transform(), "Scroll buttons");
    Slide(*scroll, {0.0f, -400.0f, 0.0f}, {0.0f, 110.0f, 0.0f});
    Button(rt, &scroll->transform(), "Scroll Left", "<", {-420.0f, 0.0f}, {110.0f, 110.0f}, [menu] { menu->ScrollLeft(); },
           54.0f);
    Button(rt, &scroll->transform(), "Scroll Right", ">", {420.0f, 0.0f}, {110.0f, 110.0f},
           [menu] { menu->ScrollRight(); }, 54.0f);
    // The screen's title over the two choices, and the look on show between the arrows.
    // The orange title on a dark plate: over the pale sky it read at about 2 : 1.
    Sprite(rt, &toggles->transform(), "Title Plate", "button", {0.0f, 62.0f}, {360.0f, 46.0f}, kPanelColor, 2);
    Label(rt, &toggles->transform(), "Character Title", "RIDER AND BIKE", {0.0f, 62.0f}, 34.0f, 600.0f, kSelectedColor)
        ->effectStyle = engine::UILabel::Effect::Outline;
    // The words sit on a dark plate: over the bare dirt, white and orange read too faintly.
    Sprite(rt, &scroll->transform(), "Look Plate", "button", {0.0f, -5.0f}, {460.0f, 84.0f}, kPanelColor, 2);
    auto* lookName = Label(rt, &scroll->transform(), "Look Name", "", {0.0f, 14.0f}, 28.0f, 600.0f);
    lookName->effectStyle = engine::UILabel::Effect::Outline;
    auto* lookState = Label(rt, &scroll->transform(), "Look State", "", {0.0f, -24.0f}, kSmallestText, 600.0f, kSelectedColor);
    lookState->effectStyle = engine::UILabel::Effect::Outline;
    auto* names = scroll->AddComponent<lookNameDisplay>();
    names->menu = menu;
    names->nameLabel = lookName;
    names->stateLabel = lookState;
    CornerButton<characterSelectBackButton>(rt, root, "menuButtonWrapper", "BACK", true);
}

void BuildTutorialsAndOptions(Runtime& rt, Transform* root, MainMenuController* menu) {
    GameObject* panelObject = Node(rt, root, "Tutorial Panel");
    panelObject->AddComponent<engine::UIPanel>()->SetEnabled(false);
    Transform* panel = &panelObject->transform();

    GameObject* tutorials = Node(rt, panel, "Tutorials");
    Slide(*tutorials, {1400.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    Sprite(rt, &tutorials->transform(), "Background", "panel", {0.0f, 0.0f}, {560.0f, 520.0f}, kPanelColor, 1);
    Label(rt, &tutorials->transform(), "Title", "TUTORIALS", {0.0f, 210.0f}, 34.0f, 500.0f, kSelectedColor);
    const char* names[] = {"PUMPING", "TRICKS 1", "TRICKS 2", "TRICKS 3", "TRICKS 4"};
    for (int n = 1; n <= 5; ++n) {
        // Named after the tutorial's completion key; the tick shows once it is completed.
        const std::string entry = "Tutorial " + std::to_string(n);
        GameObject* b = Button(rt, &tutorials->transform(), entry, std::to_string(n) + ". " + names[n - 1],
                               {0.0f, 190.0f - 78.0f * static_cast<float>(n)}, {420.0f, 62.0f}, {}, 26.0f);
        Sprite(rt, &b->transform(), "Tick", "Tick", {180.0f, 0.0f}, {40.0f, 40.0f}, kSelectedColor, 4);
        b->AddComponent<tutorialButtonDriver>();
    }
    CornerButton<tutorialBackButton>(rt, root, "Tutorial menuButtonWrapper", "BACK", true);

    GameObject* options = Node(rt, panel, "Options");
    Slide(*options, {1400.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    Transform* o = &options->transform();
    Sprite(rt, o, "Background", "panel", {0.0f, 0.0f}, {760.0f, 560.0f}, kPanelColor, 1);
    Label(rt, o, "Title", "OPTIONS", {0.0f, 240.0f}, 34.0f, 600.0f, kSelectedColor);
    // Each row's name ends 20 units short of its first button, so the names line up on the
    // right, against the buttons they name; the rows are 70 units apart.
    auto rowTitle = [&](const char* text, float y) {
        Label(rt, o, text, text, {-135.0f, y}, 22.0f, 230.0f)->pivot = engine::UIWidget::Pivot::Right;
    };
    rowTitle("AUDIO", 165.0f);
    OptionButton(rt, o, "Audio - SFX and SOUND", "MUSIC + SFX", {-40.0f, 165.0f}, [menu] { menu->SFXAndAudioPressed(); });
    OptionButton(rt, o, "Audio - SFX", "SFX ONLY", {120.0f, 165.0f}, [menu] { menu->SFXPressed(); });
    OptionButton(rt, o, "Audio - MUTE", "MUTE", {280.0f, 165.0f}, [menu] { menu->MutePressed(); });
    rowTitle("GRAPHICS", 95.0f);
    OptionButton(rt, o, "Graphics - LOW", "LOW", {-40.0f, 95.0f}, [menu] { menu->GraphicsQualityLow(); });
    OptionButton(rt, o, "Graphics - MEDIUM", "MEDIUM", {120.0f, 95.0f}, [menu] { menu->GraphicsQualityMedium(); });
    OptionButton(rt, o, "Graphics - HIGH", "HIGH", {280.0f, 95.0f}, [menu] { menu->GraphicsQualityHigh(); });
    rowTitle("ADVANCED GRINDS", 25.0f);
    OptionButton(rt, o, "Grinds - ON", "ON", {-40.0f, 25.0f}, [menu] { menu->AdvancedGrindsOnPressed(); });
    OptionButton(rt, o, "Grinds - OFF", "OFF", {120.0f, 25.0f}, [menu] { menu->AdvancedGrindsOffPressed(); });
    rowTitle("GLITCH MODE", -45.0f);
    OptionButton(rt, o, "Glitch - ON", "ON", {-40.0f, -45.0f}, [menu] { menu->GlitchModeOnPressed(); });
    OptionButton(rt, o, "Glitch - OFF", "OFF", {120.0f, -45.0f}, [menu] { menu->GlitchModeOffPressed(); });
    rowTitle("GHOST RIDER", -115.0f);
    OptionButton(rt, o, "Ghost - ON", "ON", {-40.0f, -115.0f}, [menu] { menu->GhostOnPressed(); });
    OptionButton(rt, o, "Ghost - OFF", "OFF", {120.0f, -115.0f}, [menu] { menu->GhostOffPressed(); });
    Label(rt, o, "Extras Note", "Extras open at 400 and 500 completed challenges; no high scores while they are on.",
          {0.0f, -165.0f}, kSmallestText, 680.0f, kGreyedColor);
    Button(rt, o, "Read Credits", "CREDITS", {-130.0f, -225.0f}, {220.0f, 56.0f}, [menu] { menu->ReadCreditsPressed(); });
    // Shown while the player is not signed in to the game services.
    menu->gpgsSignoutButton = Button(rt, o, "Sign In", "SIGN IN", {130.0f, -225.0f}, {220.0f, 56.0f}, [] {
        if (MenuHooks::signIn) MenuHooks::signIn([](bool) {});
    });

    GameObject* credits = Node(rt, panel, "Credits");
    Slide(*credits, {1400.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    Transform* c = &credits->transform();
    Sprite(rt, c, "Background", "panel", {0.0f, 0.0f}, {960.0f, 560.0f}, kPanelColor, 1);
    Label(rt, c, "Title", "CREDITS", {0.0f, 240.0f}, 34.0f, 600.0f, kSelectedColor);
    const auto& list = MainMenuController::Credits();
    for (size_t i = 0; i < list.size(); ++i) {
        const float y = 190.0f - 40.0f * static_cast<float>(i);
        const std::string n = std::to_string(i);
        Label(rt, c, "Role " + n, list[i].role, {-330.0f, y}, kSmallestText, 260.0f, kGreyedColor);
        const int index = static_cast<int>(i);
        GameObject* b = Button(rt, c, "Credit " + n, list[i].name, {-40.0f, y}, {280.0f, 34.0f},
                               [menu, index] { menu->CreditLinkPressed(index); }, kSmallestText);
        if (!*list[i].url) b->GetComponent<engine::UIButton>()->pressed = kButtonColor;
        Label(rt, c, "Licence " + n, list[i].licence, {290.0f, y}, kSmallestText, 360.0f, kGreyedColor);
    }
    CornerButton<optionsBackButton>(rt, root, "Options menuButtonWrapper", "BACK", true);

    // The clicks of the back buttons.
    Node(rt, root, "menuButtonPressed")->AddComponent<engine::UIPlaySound>()->clipName = kClickSound;
    Node(rt, root, "Tutorial menuButtonPressed")->AddComponent<engine::UIPlaySound>()->clipName = kBackClickSound;
}

}  // namespace

void BuildMainMenuScreen(Runtime& rt, const RiderModelMaker& rider) {
    BuildMenuStage(rt, rider);
    GameObject* root = UiRoot(rt, MainMenuController::kRootObject);
    // The controller finds everything when the scene starts; the screens are built first so
    // their buttons can call it.
    auto* menu = root->AddComponent<MainMenuController>();
    BuildFrontScreen(rt, &root->transform(), menu);
    BuildCharacterSelect(rt, &root->transform(), menu);
    BuildTutorialsAndOptions(rt, &root->transform(), menu);
    MessageLine(rt, &root->transform());
}

void BuildDifficultySelectScreen(Runtime& rt) {
    GameObject* root = UiRoot(rt, "UI Root");
    Transform* r = &root->transform();
    auto* back = Sprite(rt, r, "Background", "background", {0.0f, 0.0f}, {2600.0f, 1000.0f}, glm::vec4(1.0f), -20);
    auto* pictures = back->gameObject().AddComponent<DifficultySelectBackgroundController>();
    pictures->w1 = kWoods;
    pictures->w2 = kCanyon;
    pictures->w3 = kRanch;
    pictures->w4 = kPeak;
    Label(rt, r, "Title", "SELECT A WORLD", {0.0f, 290.0f}, 44.0f, 800.0f, glm::vec4(1.0f))->effectStyle =
        engine::UILabel::Effect::Outline;

    GameObject* panel = Node(rt, r, "World Panel");
    auto* in = Slide(*panel, {0.0f, -700.0f, 0.0f}, {0.0f, -10.0f, 0.0f}, 0.6f);
    in->SetEnabled(false);
    panel->AddComponent<diffPanelTweenIn>();
    panel->AddComponent<FitToScreenWidth>()->designWidth = 1300.0f;  // five cards and a margin
    for (int d = 1; d <= 5; ++d) {
        GameObject* world = Node(rt, &panel->transform(), "World " + std::to_string(d),
                                 {-500.0f + 250.0f * static_cast<float>(d - 1), 0.0f});
        auto* card = Sprite(rt, &world->transform(), "Button", "card", {0.0f, 0.0f}, {230.0f, 340.0f}, kCardColor, 1);
        GameObject& b = card->gameObject();
        b.AddComponent<engine::UIBoxCollider>();
        b.AddComponent<engine::UIPlaySound>()->clipName = kClickSound;
        b.AddComponent<worldSelectClick>();
        Label(rt, &b.transform(), "World Name", "WORLD " + std::to_string(d), {0.0f, 130.0f}, 30.0f, 220.0f, kSelectedColor);
        GameObject* stars = Node(rt, &b.transform(), "Stars", {0.0f, 70.0f});
        for (int s = 1; s <= 5; ++s)
            Sprite(rt, &stars->transform(), "Star " + std::to_string(s), "newStar_empty",
                   {-80.0f + 40.0f * static_cast<float>(s - 1), 0.0f}, {36.0f, 36.0f}, kSelectedColor, 3);
        ProgressBar(rt, &b.transform(), "Progress Bar", {0.0f, -40.0f}, {190.0f, 18.0f}, 3);
        auto* percent = Label(rt, &b.transform(), "Percent Complete Text", "0% COMPLETE", {0.0f, -90.0f}, kSmallestText, 210.0f);
        percent->maxLineCount = 2;
        percent->height = 52.0f;
        // The lock of a world not open yet: shown by the controller, it takes the card's taps.
        GameObject* lock = Node(rt, &b.transform(), "Lock", {0.0f, -30.0f});
        Sprite(rt, &lock->transform(), "Lock Sprite", "lock", {0.0f, 0.0f}, {72.0f, 72.0f}, kPlainColor, 4);
        auto* catcher = lock->AddComponent<engine::UIBoxCollider>();
        catcher->matchWidget = false;
        catcher->center = glm::vec3(0.0f, 30.0f, 0.0f);
        catcher->size = glm::vec3(230.0f, 340.0f, 0.0f);
        lock->AddComponent<lockedWorldNotice>()->world = d;
        lock->SetActive(false);
        // Added last: it finds the parts above when the scene starts.
        b.AddComponent<levelDifficultyController>()->difficulty = d;
    }
    CornerButton<menuButtonDriver>(rt, r, "Menu Button", "MENU", false);
    MessageLine(rt, r);
}

namespace {

GameObject* LevelRow(Runtime& rt, Transform& parent) {
    GameObject* row = Node(rt, &parent, "Level Row");
    auto* wrapper = Sprite(rt, &row->transform(), "Wrapper", "button", {0.0f, 0.0f}, {380.0f, 48.0f}, kButtonColor, 2);
    GameObject& w = wrapper->gameObject();
    w.AddComponent<engine::UIBoxCollider>();
    auto* button = w.AddComponent<engine::UIButton>();
    button->defaultColor = kButtonColor;
    button->hover = glm::mix(kButtonColor, glm::vec4(1.0f), 0.15f);
    button->pressed = kPressedColor;
    w.AddComponent<engine::UIPlaySound>()->clipName = kClickSound;
    auto* name = Label(rt, &w.transform(), "Level Name", "", {-60.0f, 0.0f}, 20.0f, 240.0f);
    name->pivot = engine::UIWidget::Pivot::Center;
    name->alignment = engine::UILabel::Alignment::Left;
    ProgressBar(rt, &w.transform(), "Progress Bar", {125.0f, 0.0f}, {110.0f, 12.0f}, 3);
    w.AddComponent<levelItemController>();
    return row;
}

GameObject* DetailsPanel(Runtime& rt, Transform* parent, const std::string& name, glm::vec3 at) {
    auto* back = Sprite(rt, parent, name, "panel", {at.x, at.y}, {580.0f, 540.0f}, kPanelColor, 10);
    GameObject& p = back->gameObject();
    Transform* t = &p.transform();
    p.AddComponent<engine::UIBoxCollider>();
    auto* slide = p.AddComponent<engine::TweenPosition>();
    slide->from = slide->to = at;
    slide->duration = 0.45f;
    slide->method = engine::UITweener::Method::EaseInOut;
    slide->SetEnabled(false);

    auto* title = Label(rt, t, "2. Level Title", "", {0.0f, 225.0f}, 36.0f, 540.0f, kSelectedColor, 12);
    title->effectStyle = engine::UILabel::Effect::Shadow;
    // The high score over the easy and medium tabs, the best run over the hard one: two columns
    // that line up with the tabs below, so a long score never runs into the button.
    GameObject* high = &Label(rt, t, "1. High Score", "HIGH SCORE: 0", {-85.0f, 180.0f}, 22.0f, 320.0f, glm::vec4(1.0f), 12)
                            ->gameObject();
    high->AddComponent<engine::UIBoxCollider>();

    const char* tabs[] = {"3a. Easy", "3b. Medium", "3c. Hard"};
    const char* tabText[] = {"EASY", "MEDIUM", "HARD"};
    const char* markers[] = {"3d. Easy_Position", "3d. Medium_Position", "3d. Hard_Position"};
    for (int i = 0; i < 3; ++i) {
        const float x = -170.0f + 170.0f * static_cast<float>(i);
        GameObject* tab = Button(rt, t, tabs[i], tabText[i], {x, 120.0f}, {150.0f, 46.0f}, {}, 20.0f);
        tab->GetComponent<engine::UISprite>()->depth = 12;
        tab->GetComponentInChildren<engine::UILabel>()->depth = 14;
        tab->AddComponent<newDifficultyController>();
        Node(rt, t, markers[i], {x, 92.0f});
    }
    Sprite(rt, t, "3d. Difficulty Highlight", "white", {-170.0f, 92.0f}, {150.0f, 6.0f}, kSelectedColor, 13);
    // The level's best run, watched again.
    GameObject* best = Button(rt, t, "5. Best Run Button", "BEST RUN", {170.0f, 180.0f}, {150.0f, 40.0f}, {}, kSmallestText);
    best->GetComponent<engine::UISprite>()->depth = 12;
    best->GetComponentInChildren<engine::UILabel>()->depth = 14;

    const char* rows[] = {"5. Challenge1", "6. Challenge2", "7. Challenge3", "8. Challenge4"};
    for (int i = 0; i < 4; ++i) {
        const float y = 40.0f - 55.0f * static_cast<float>(i);
        auto* label = Label(rt, t, rows[i], "", {20.0f, y}, 22.0f, 440.0f, glm::vec4(1.0f), 12);
        label->alignment = engine::UILabel::Alignment::Left;
        const std::string n = std::to_string(i + 1);
        auto* ring = Sprite(rt, &label->transform(), "Challenge_Sprite_" + n, "dot_empty", {-250.0f, 0.0f}, {28.0f, 28.0f},
                            glm::vec4(1.0f), 12);
        Sprite(rt, &ring->transform(), "Challenge_Sprite_" + n + "_dot", "dot_filled", {0.0f, 0.0f}, {28.0f, 28.0f},
               kSelectedColor, 13)
            ->SetEnabled(false);
    }
    ProgressBar(rt, t, "4. Progress Bar", {0.0f, -200.0f}, {480.0f, 20.0f}, 12);
    Label(rt, t, "Tap Hint", "TAP THE PANEL TO RIDE", {0.0f, -238.0f}, kSmallestText, 480.0f, kGreyedColor, 12);

    GameObject* top = Node(rt, t, "Top Message Panel", {0.0f, 0.0f});
    GameObject* hint = &Label(rt, &top->transform(), "Enable GC Label", "SIGN IN TO THE GAME SERVICES TO SEE THE LEADERBOARD",
                              {0.0f, 380.0f}, kSmallestText, 540.0f, kSelectedColor, 15)
                            ->gameObject();
    hint->GetComponent<engine::UILabel>()->effectStyle = engine::UILabel::Effect::Outline;
    Slide(*hint, {0.0f, 380.0f, 0.0f}, {0.0f, 300.0f, 0.0f}, 0.4f);
    // The MENU button is put in later (BuildLevelSelectScreen).
    auto* clear = top->AddComponent<ClearOfMenuButton>();
    clear->text = hint->GetComponent<engine::UILabel>();
    clear->textShownAt = {0.0f, 300.0f};
    clear->gap = kCornerButtonMargin;
    auto* topMessage = top->AddComponent<TopMessageController>();

    auto* details = p.AddComponent<levelDetailsController>();
    details->diffSwipe = kTierSwipeSound;
    auto* button = high->AddComponent<engine::UIButton>();
    button->defaultColor = button->hover = glm::vec4(1.0f);
    button->pressed = kSelectedColor;
    button->onClick.push_back([details] { details->HighScoreClicked(); });
    best->GetComponent<engine::UIButton>()->onClick.push_back([details] { details->BestRunClicked(); });
    button->onClick.push_back([topMessage] { topMessage->ScoreClicked(); });
    return &p;
}

}  // namespace

void BuildLevelSelectScreen(Runtime& rt) {
    GameObject* root = UiRoot(rt, "UI Root");
    Transform* r = &root->transform();

    GameObject* anchor = Node(rt, r, "Anchor");
    Sprite(rt, &anchor->transform(), "Background Sprite 2", "background", {0.0f, 0.0f}, {2600.0f, 1000.0f},
           glm::vec4(1.0f), -21);
    Sprite(rt, &anchor->transform(), "Background Sprite", "background", {0.0f, 0.0f}, {2600.0f, 1000.0f},
           glm::vec4(1.0f), -20);
    auto* bg = anchor->AddComponent<LevelSelectBackgroundController>();
    bg->woodsTex = kWoods;
    bg->canyonTex = kCanyon;
    bg->ranchTex = kRanch;
    bg->peakTex = kPeak;

    const glm::vec3 middle{-230.0f, -10.0f, 0.0f};
    const glm::vec3 upIn{-230.0f, 780.0f, 0.0f};
    const glm::vec3 downOut{-230.0f, -800.0f, 0.0f};
    Node(rt, r, "Details In", {upIn.x, upIn.y});
    Node(rt, r, "Details Middle", {middle.x, middle.y});
    Node(rt, r, "Details Out", {downOut.x, downOut.y});
    DetailsPanel(rt, r, "Level Details 1", middle);
    DetailsPanel(rt, r, "Level Details 2", upIn);

    GameObject* tap = Node(rt, r, "Tap to play PANEL", {-230.0f, -300.0f});
    tap->AddComponent<engine::UIPanel>()->alpha = 0.0f;
    Label(rt, &tap->transform(), "Label", "TAP AGAIN TO PLAY", {0.0f, 0.0f}, 26.0f, 500.0f, kSelectedColor, 16)
        ->effectStyle = engine::UILabel::Effect::Outline;
    tap->AddComponent<TapToPlayController>();

    const int difficulty = GameManager::Instance ? GameManager::Instance->difficultyToLoad : 1;
    // The list keeps its place against the right edge, so a narrow (4:3) screen shows all of it.
    // On a screen wider than 16:9 it stays beside the details, at the right edge of the
    // middle 1280 units, instead of drifting off to the far edge.
    GameObject* listSide = Node(rt, r, "List Side");
    listSide->AddComponent<engine::UIAnchor>()->side = engine::UIAnchor::Side::Right;
    listSide->AddComponent<UnitAnchor>()->frameWidth = 1280.0f;
    // The details take the left 63% of the screen; the list (450 units from the edge) the rest.
    auto* fit = listSide->AddComponent<FitToScreenWidth>();
    fit->designWidth = 460.0f;
    fit->share = 0.36f;
    Label(rt, &listSide->transform(), "World Title", "WORLD " + std::to_string(difficulty), {-260.0f, 310.0f}, 34.0f,
          380.0f, kSelectedColor)
        ->effectStyle = engine::UILabel::Effect::Outline;
    GameObject* levels = Node(rt, &listSide->transform(), "Levels", {-260.0f, 262.0f});
    auto* grid = levels->AddComponent<engine::UIGrid>();
    grid->arrangement = engine::UIGrid::Arrangement::Vertical;
    grid->cellWidth = 380.0f;
    grid->cellHeight = 52.0f;
    levels->AddComponent<levelListController>()->levelPrefab = LevelRow;

    root->AddComponent<scaleLevelDetails>()->uiCamera = root->GetComponent<engine::UIRoot>();
    GameObject* menuButton = CornerButton<menuButtonDriver>(rt, r, "Menu Button", "MENU", false);
    auto* face = menuButton->transform().Find("Sprite")->gameObject().GetComponent<engine::UIWidget>();
    for (const char* details : {"Level Details 1", "Level Details 2"})
        if (Transform* top = r->Find(std::string(details) + "/Top Message Panel"))
            top->gameObject().GetComponent<ClearOfMenuButton>()->button = face;
    MessageLine(rt, r);
}

}  // namespace dirtline
