#pragma once
// The game's achievements on the device's game services: their definitions, each signed-in
// player's progress (the highest report is kept), and the achievements screen.
#include <functional>
#include <string>
#include <vector>

#include "engine/services/GameServicesTypes.h"

namespace engine {

class GameServicesStore;

class GameServicesAchievements {
public:
    explicit GameServicesAchievements(GameServicesStore& store) : store_(store) {}
    GameServicesAchievements(const GameServicesAchievements&) = delete;
    GameServicesAchievements& operator=(const GameServicesAchievements&) = delete;

    // The game's achievements; defining keeps progress already made. Unknown ids are refused.
    bool DefineAchievements(const std::vector<AchievementDefinition>& definitions);
    void LoadAchievements(std::function<void(GameServicesStatus, std::vector<AchievementState>)> done);
    // Progress in percent; the highest report is kept, 100 or more completes it.
    void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done = {});
    void Unlock(const std::string& achievementId, std::function<void(bool)> done = {});
    std::vector<AchievementState> ListAchievements() const;  // at once, for the signed-in player
    // The service's achievements screen. Without a screen installed (SetAchievementsScreen) the
    // list goes to the log. The screen draws on ListAchievements.
    using AchievementsScreen = std::function<GameServicesUIStatus()>;
    void SetAchievementsScreen(AchievementsScreen screen) { achievementsScreen_ = std::move(screen); }
    void ShowAchievementsUI(std::function<void(GameServicesUIStatus)> done = {});

private:
    GameServicesStore& store_;
    AchievementsScreen achievementsScreen_;
};

}  // namespace engine
