#pragma once
// The keys that older versions kept in the platform preference store and that the one-time
// transfer copies into the game data.
#include <string>
#include <vector>

namespace dirtline {

class PlayerPrefsKeys {
public:
    // The 585 names, built once on first use.
    static const std::vector<std::string>& PrefsData();
};

}  // namespace dirtline
