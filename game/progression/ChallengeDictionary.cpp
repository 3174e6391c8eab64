/*
 * Stores records in a vector and finds them by comparing identifiers one after another, which
 * keeps insertion order for iteration at the price of a linear lookup.
 */
#include "game/progression/ChallengeDictionary.h"

#include <algorithm>

namespace dirtline {

void ChallengeDictionary::Add(const std::string& levelId, std::shared_ptr<LevelChallenge> record) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == levelId; });
    // Replacing in place keeps the entry's position and prevents duplicate identifiers.
    if (it != entries_.end())
        it->second = std::move(record);
    else
        entries_.emplace_back(levelId, std::move(record));
}

std::shared_ptr<LevelChallenge> ChallengeDictionary::Find(const std::string& levelId) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == levelId; });
    return it == entries_.end() ? nullptr : it->second;
}

}  // namespace dirtline
