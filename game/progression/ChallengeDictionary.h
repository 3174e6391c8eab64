#pragma once
// The level catalogue: level identifier to record, kept in the order the levels were added.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/progression/LevelChallenge.h"

namespace dirtline {

class ChallengeDictionary {
public:
    using Entry = std::pair<std::string, std::shared_ptr<LevelChallenge>>;

    // Adds a level at the end; a second record for the same identifier replaces the first in place.
    void Add(const std::string& levelId, std::shared_ptr<LevelChallenge> record);
    // The record, or nullptr.
    std::shared_ptr<LevelChallenge> Find(const std::string& levelId) const;
    bool Contains(const std::string& levelId) const { return Find(levelId) != nullptr; }
    void Clear() { entries_.clear(); }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace dirtline
