#pragma once
// Where the game data's cloud copy goes: the saved game "Save" of the game services. The game
// data store talks only to this; until a cloud layer installs itself (GameData::cloud), saves
// stay on the device and loads keep the device's copy.
#include <functional>
#include <optional>
#include <string>

namespace dirtline {

class GameDataCloud {
public:
    virtual ~GameDataCloud() = default;
    // The played time written with the next save and compared by the conflict rule.
    virtual void SetTotalPlayTime(float seconds) = 0;
    virtual void SaveData(const std::string& fileName, const std::string& bytes, std::function<void(bool)> done) = 0;
    // Answers with the saved bytes, or nothing when there is no copy or it cannot be fetched.
    virtual void LoadGameData(const std::string& fileName,
                              std::function<void(std::optional<std::string>)> done) = 0;
};

}  // namespace dirtline
