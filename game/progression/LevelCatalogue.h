#pragma once
// The 50 levels of the game in their catalogue order, and the authored catalogue file
// (content/catalogue.json) that gives each its record.
#include <stdexcept>
#include <string>
#include <vector>

#include "game/progression/ChallengeDictionary.h"

namespace dirtline {

// A catalogue file that cannot be used; the text names the file, the level and the field.
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelCatalogue {
public:
    struct Level {
        const char* identifier;  // "starter_1": the trailing number is the world
        const char* sceneName;   // "1_starter"
    };
    // The 50 levels in catalogue order.
    static const std::vector<Level>& Levels();
    // The world an identifier ends in, or 0 when it ends in none.
    static int WorldOf(const std::string& identifier);
    // catalogue.json of the content folder, or the file UsePath fixed.
    static std::string DefaultPath();
    // Fixes the catalogue the game manager reads (tests); an empty path goes back to the content's.
    static void UsePath(const std::string& path);

    ChallengeDictionary challengeDictionary;
    bool advancedGrindsUnlocked = false;
    bool spinUnlocked = true;
    bool tricks1Unlocked = true;
    bool tricks2Unlocked = true;

    // Reads and checks the file: every level present with every field of the right type, no
    // unknown level or field, worlds in range, target lines naming only catalogue tricks.
    static LevelCatalogue Load(const std::string& path);
    static LevelCatalogue Parse(const std::string& text, const std::string& fileName);
};

}  // namespace dirtline
