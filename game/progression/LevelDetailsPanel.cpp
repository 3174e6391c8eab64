/*
 * Words the target-trick row and counts a level's met challenge values from the saved integers,
 * keeping no state of its own.
 */
#include "game/progression/LevelDetailsPanel.h"

#include <cctype>

#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

std::string LevelDetailsPanel::TargetTrickText(const std::string& name) {
    const bool vowel = !name.empty() && std::string("AEIOU").find(name[0]) != std::string::npos;
    std::string lower = name;
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (vowel ? "Do an " : "Do a ") + lower;
}

int LevelDetailsPanel::CompletedValues(const std::string& id) {
    GameData& data = GameData::Main();
    // Only a stored 1 counts as met.
    auto met = [&](const std::string& key) { return data.GetInt(key) == 1 ? 1 : 0; };
    int count = met(StorageKeys::LevelCompleted(id));
    for (int tier = 1; tier <= 3; ++tier)
        count += met(StorageKeys::LevelScore(id, tier)) + met(StorageKeys::TrickScore(id, tier)) +
                 met(StorageKeys::TargetTrick(id, tier));
    return count;
}

}  // namespace dirtline
