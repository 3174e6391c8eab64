#pragma once
// The game services' own screens, drawn by the game from the local store: the achievements
// with their progress and unlock dates, and the leaderboards with this device's best score on
// each level's board, with its date. A screen lies over whatever scene is open and takes every
// touch, so nothing under it can be pressed; its BACK button or the back key closes it, and
// PREV and NEXT turn its pages.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class UILabel;
}

namespace dirtline {

class GameServicesScreen : public engine::Component {
public:
    static constexpr const char* kObjectName = "Game Services Screen";
    static constexpr int rowsPerPage = 6;

    struct Row {
        std::string title;   // the achievement or the level
        std::string detail;  // what it asks, or the level's world
        std::string value;   // progress or the unlock date; the score and its date
        float progress = -1.0f;  // 0 to 1 shows a bar; below 0 none
    };
    std::string heading;
    std::vector<Row> rows;
    int page = 0;

    // Makes the local store's screens these ones (its achievements and leaderboard views).
    static void Install();
    static GameServicesScreen* ShowAchievements(engine::Runtime& runtime);
    // One level's board, or every level's with a score when the identifier is empty.
    static GameServicesScreen* ShowLeaderboards(engine::Runtime& runtime, const std::string& leaderboardId);
    // A screen is open, or closed in this very frame (the back key that closed it does no more).
    static bool IsOpen();

    static std::vector<Row> AchievementRows();
    static std::vector<Row> LeaderboardRows(const std::string& leaderboardId);
    // A date as the screens write it: year-month-day (UTC).
    static std::string Date(int64_t secondsSince1970);

    int pageCount() const;
    void Close();
    void NextPage();
    void PreviousPage();

private:
    static GameServicesScreen* Open(engine::Runtime& runtime, std::string heading, std::vector<Row> rows);
    void Build();
    void ShowPage();
    void Update() override;
    void OnDestroy() override;

    engine::GameObject* list_ = nullptr;
    engine::GameObject* previous_ = nullptr;
    engine::GameObject* next_ = nullptr;
    engine::UILabel* pageLabel_ = nullptr;
    bool backArmed_ = false;
    static inline GameServicesScreen* open_ = nullptr;
    static inline int closedFrame_ = -1;
};

}  // namespace dirtline
