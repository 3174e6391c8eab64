/*
 * Builds a paged list over the current scene from the local game services store. Install registers
 * callbacks that lead to ShowAchievements or ShowLeaderboards; these gather plain Row values and
 * pass them to Open, which creates the object, fills in the component and calls Build once. Build
 * makes the fixed parts, and ShowPage remakes the rows at each page turn. The rows are a snapshot
 * taken on opening, so later changes in the store do not appear. The static open_ holds the one
 * current screen, and closedFrame_ remembers when one was last closed.
 */
#include "game/menus/GameServicesScreen.h"

#include <algorithm>
#include <ctime>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/services/GameServicesStore.h"
#include "engine/ui/UI.h"
#include "game/menus/MenuLooks.h"
#include "game/menus/MenuWidgets.h"
#include "game/progression/GameManager.h"

namespace dirtline {

namespace {

using engine::GameObject;

constexpr int kPaintOrder = 300;  // over every other interface root
const glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.72f};
const glm::vec4 kPanelColor{0.10f, 0.12f, 0.16f, 0.96f};
constexpr float kRowHeight = 72.0f;
constexpr float kFirstRowY = 150.0f;

engine::UISprite* Sprite(engine::Runtime& rt, engine::Transform* parent, const std::string& name, const std::string& sprite,
                         glm::vec2 at, glm::vec2 size, glm::vec4 color, int depth) {
    return MenuSprite(rt, parent, name, sprite, at, size, color, depth);
}

engine::UILabel* Label(engine::Runtime& rt, engine::Transform* parent, const std::string& name, const std::string& text,
                       glm::vec2 at, float size, float width, glm::vec4 color, int depth) {
    return MenuLabel(rt, parent, name, text, at, size, width, color, depth);
}

GameObject* Button(engine::Runtime& rt, engine::Transform* parent, const std::string& name, const std::string& text,
                   glm::vec2 at, std::function<void()> onClick) {
    return MenuButton(rt, parent, name, text, at, {180.0f, 54.0f}, std::move(onClick), 22.0f, 22);
}

// The catalogue's levels in the order of the worlds, with their world.
std::vector<std::pair<int, std::shared_ptr<LevelChallenge>>> CatalogueLevels() {
    std::vector<std::pair<int, std::shared_ptr<LevelChallenge>>> out;
    GameManager* gm = GameManager::Instance;
    if (!gm) return out;
    for (int world = 1; world <= 5; ++world)
        for (const std::string& id : gm->ReturnLevelListForDifficulty(world)) {
            // Identifiers that the challenge dictionary does not hold are skipped, so callers can
            // use each level pointer without testing it.
            if (auto level = gm->challengeDictionary.Find(id)) out.emplace_back(world, level);
        }
    return out;
}

}  // namespace

// The callbacks look up the runtime when they are called instead of capturing one, and answer
// InternalError when there is none at that moment.
void GameServicesScreen::Install() {
    auto& store = engine::GameServicesStore::Main();
    store.achievements().SetAchievementsScreen([] {
        engine::Runtime* rt = engine::Runtime::CurrentOrNull();
        if (!rt) return engine::GameServicesUIStatus::InternalError;
        ShowAchievements(*rt);
        return engine::GameServicesUIStatus::Valid;
    });
    // The requested time span is ignored: the rows are built from the all-time best.
    store.leaderboards().SetLeaderboardScreen([](const std::string& id, engine::LeaderboardTimeSpan) {
        engine::Runtime* rt = engine::Runtime::CurrentOrNull();
        if (!rt) return engine::GameServicesUIStatus::InternalError;
        ShowLeaderboards(*rt, id);
        return engine::GameServicesUIStatus::Valid;
    });
}

std::string GameServicesScreen::Date(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // A time that cannot be split into calendar fields gives an empty date, and the caller's text
    // then stands without one.
    if (!gmtime_r(&t, &parts)) return "";
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

std::vector<GameServicesScreen::Row> GameServicesScreen::AchievementRows() {
    std::vector<Row> rows;
    for (const engine::AchievementState& a : engine::GameServicesStore::Main().achievements().ListAchievements()) {
        Row r;
        r.title = a.name.empty() ? a.id : a.name;
        r.detail = a.description;
        // Clamped so that a stored 120 counts as 100 and the bar stays within 0 to 1. A stored
        // 45.7 gives a bar of 0.457 and the text "45%", since the cast drops the fraction.
        const float percent = static_cast<float>(std::clamp(a.percentCompleted, 0.0, 100.0));
        r.progress = a.completed ? 1.0f : percent / 100.0f;
        // The completed flag decides, not the percentage: an entry at 100 without the flag still
        // reads "100%" and not UNLOCKED.
        r.value = a.completed ? "UNLOCKED " + Date(a.lastUpdated) : std::to_string(static_cast<int>(percent)) + "%";
        rows.push_back(std::move(r));
    }
    // A placeholder row keeps the list from being blank; its progress of -1 means that no bar is
    // drawn.
    if (rows.empty()) rows.push_back({"NO ACHIEVEMENTS", "Sign in to the game services to collect them.", "", -1.0f});
    return rows;
}

std::vector<GameServicesScreen::Row> GameServicesScreen::LeaderboardRows(const std::string& leaderboardId) {
    std::vector<Row> rows;
    auto& store = engine::GameServicesStore::Main();
    for (const auto& [world, level] : CatalogueLevels()) {
        if (!leaderboardId.empty() && level->leaderboardId != leaderboardId) continue;
        // A board asked for by identifier keeps its row even without a score and reads NO SCORE
        // YET; in the list of all boards such a level is left out.
        auto best = store.leaderboards().PlayerBest(level->leaderboardId, engine::LeaderboardTimeSpan::AllTime);
        if (!best && leaderboardId.empty()) continue;  // the list of boards shows the ones with a score
        Row r;
        r.title = level->levelName;
        r.detail = "WORLD " + std::to_string(world);
        r.value = best ? std::to_string(best->value) + "   " + Date(best->timestamp) : "NO SCORE YET";
        rows.push_back(std::move(r));
    }
    if (rows.empty()) rows.push_back({"NO SCORES YET", "Finish a level to put your first score on its board.", "", -1.0f});
    return rows;
}

GameServicesScreen* GameServicesScreen::ShowAchievements(engine::Runtime& rt) {
    return Open(rt, "ACHIEVEMENTS", AchievementRows());
}

GameServicesScreen* GameServicesScreen::ShowLeaderboards(engine::Runtime& rt, const std::string& leaderboardId) {
    std::string heading = "LEADERBOARDS";
    // An identifier that matches no level leaves the general heading, and LeaderboardRows then
    // gives its placeholder row.
    if (!leaderboardId.empty())
        for (const auto& [world, level] : CatalogueLevels())
            if (level->leaderboardId == leaderboardId) heading = level->levelName + " - BEST SCORE";
    return Open(rt, std::move(heading), LeaderboardRows(leaderboardId));
}

GameServicesScreen* GameServicesScreen::Open(engine::Runtime& rt, std::string heading, std::vector<Row> rows) {
    // At most one screen is tracked, so the earlier one is closed before open_ is given the new
    // one.
    if (open_) open_->Close();
    GameObject* o = rt.CreateObject(kObjectName);
    auto* root = o->AddComponent<engine::UIRoot>();
    root->paintOrder = kPaintOrder;
    auto* screen = o->AddComponent<GameServicesScreen>();
    screen->heading = std::move(heading);
    screen->rows = std::move(rows);
    // Build must come after heading and rows are set, because it reads both to make the labels and
    // the first page.
    screen->Build();
    open_ = screen;
    return screen;
}

bool GameServicesScreen::IsOpen() {
    if (open_) return true;
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    // The answer stays true for the rest of the frame in which a screen closed, so other code that
    // asks in that frame does not act on the same key. The input service is checked first, as
    // Close does, before the input frame is read.
    return rt && rt->FindService<engine::InputSystem>() && engine::Input::frame().frame == closedFrame_;
}

int GameServicesScreen::pageCount() const {
    // Rounds up: 13 rows at 6 a page give (13 + 5) / 6 = 3. No rows would give 0, which is raised
    // to 1 so that the clamp in ShowPage keeps a valid range.
    return std::max(1, (static_cast<int>(rows.size()) + rowsPerPage - 1) / rowsPerPage);
}

void GameServicesScreen::Build() {
    engine::Runtime& rt = runtime();
    engine::Transform* t = &transform();
    // The shade takes every touch over the scene beneath.
    auto* shade = Sprite(rt, t, "Shade", "white", {}, {8000.0f, 8000.0f}, kShade, 0);
    shade->gameObject().AddComponent<engine::UIBoxCollider>();
    Sprite(rt, t, "Panel", "panel", {}, {900.0f, 640.0f}, kPanelColor, 1);
    Label(rt, t, "Heading", heading, {0.0f, 270.0f}, 36.0f, 860.0f, kSelectedColor, 3);
    list_ = MenuNode(rt, t, "Rows");
    pageLabel_ = Label(rt, t, "Page", "", {0.0f, -270.0f}, kSmallestText, 200.0f, kGreyedColor, 3);
    Button(rt, t, "Back Button", "BACK", {-330.0f, -270.0f}, [this] { Close(); });
    previous_ = Button(rt, t, "Previous Page", "PREV", {140.0f, -270.0f}, [this] { PreviousPage(); });
    next_ = Button(rt, t, "Next Page", "NEXT", {340.0f, -270.0f}, [this] { NextPage(); });
    // Comes last because ShowPage uses list_, pageLabel_, previous_ and next_, which the lines
    // above have just set.
    ShowPage();
}

void GameServicesScreen::ShowPage() {
    engine::Runtime& rt = runtime();
    // The page field is public, so it is brought back into range before it is used as an index.
    page = std::clamp(page, 0, pageCount() - 1);
    // Loops over a copy of the child list, so that changes to the list during destruction cannot
    // upset the loop.
    for (engine::Transform* child : std::vector<engine::Transform*>(list_->transform().children()))
        rt.Destroy(&child->gameObject());
    GameObject* pageObject = MenuNode(rt, &list_->transform(), "Page " + std::to_string(page + 1));
    engine::Transform* p = &pageObject->transform();
    // Page counts from 0: page 1 starts at row 6 and shows rows 6 to 11, or fewer on the last
    // page.
    const size_t first = static_cast<size_t>(page * rowsPerPage);
    for (size_t i = first; i < rows.size() && i < first + rowsPerPage; ++i) {
        const Row& r = rows[i];
        // Counted from the page's first row, so each page starts at 150; the sixth row lies at 150
        // - 5 * 72 = -210, above the buttons at -270.
        const float y = kFirstRowY - kRowHeight * static_cast<float>(i - first);
        GameObject* row = MenuNode(rt, p, "Row " + std::to_string(i + 1), {0.0f, y});
        engine::Transform* rowT = &row->transform();
        auto* title = Label(rt, rowT, "Title", r.title, {-150.0f, 12.0f}, 24.0f, 520.0f, kPlainColor, 3);
        title->alignment = engine::UILabel::Alignment::Left;
        auto* detail = Label(rt, rowT, "Detail", r.detail, {-115.0f, -16.0f}, kSmallestText, 590.0f, kGreyedColor, 3);
        detail->alignment = engine::UILabel::Alignment::Left;
        auto* value = Label(rt, rowT, "Value", r.value, {270.0f, 12.0f}, 20.0f, 300.0f, kSelectedColor, 3);
        value->alignment = engine::UILabel::Alignment::Right;
        // Zero still draws an empty bar; leaderboard rows keep the default of -1 and get none.
        if (r.progress >= 0.0f) {
            auto* back = Sprite(rt, rowT, "Progress Bar", "progress_track", {300.0f, -16.0f}, {220.0f, 10.0f}, kBarTrackColor, 3);
            auto* fill = Sprite(rt, &back->transform(), "Foreground", "progress_fg", {}, {220.0f, 10.0f}, kSelectedColor, 4);
            auto* bar = back->gameObject().AddComponent<engine::UIProgressBar>();
            bar->foregroundWidget = fill;
            bar->SetValue(r.progress);
        }
    }
    pageLabel_->text = std::to_string(page + 1) + " / " + std::to_string(pageCount());
    const bool paged = pageCount() > 1;
    // With a single page both buttons are hidden; with more they stay visible, and the one with
    // nowhere to go is disabled.
    previous_->SetActive(paged);
    next_->SetActive(paged);
    if (paged) {
        previous_->GetComponent<engine::UIButton>()->SetIsEnabled(page > 0);
        next_->GetComponent<engine::UIButton>()->SetIsEnabled(page + 1 < pageCount());
    }
}

void GameServicesScreen::NextPage() {
    // Checked here as well as through the disabled button, since this method is public and can be
    // called directly.
    if (page + 1 >= pageCount()) return;
    ++page;
    ShowPage();
}

void GameServicesScreen::PreviousPage() {
    if (page <= 0) return;
    --page;
    ShowPage();
}

void GameServicesScreen::Close() {
    if (open_ == this) open_ = nullptr;
    // Records the frame for IsOpen, which would otherwise turn false as soon as open_ is cleared.
    if (runtime().FindService<engine::InputSystem>()) closedFrame_ = engine::Input::frame().frame;
    runtime().Destroy(&gameObject());
}

void GameServicesScreen::Update() {
    // The back key closes the screen when it went down while the screen was up.
    if (engine::Input::frame().backDown) backArmed_ = true;
    if (backArmed_ && engine::Input::backKeyUp()) Close();
}

void GameServicesScreen::OnDestroy() {
    // Covers a screen destroyed without Close, which would leave open_ dangling. The comparison
    // keeps an old screen, destroyed after a new one opened, from clearing the new one's pointer.
    if (open_ == this) open_ = nullptr;
}

}  // namespace dirtline
