#pragma once
// The words of the in-level screen: the praise for a finished run, the taunts for a crash, the
// tutorials' titles and the texts of a challenge met during play.
#include <string>
#include <vector>

namespace dirtline {

struct HudMessages {
    static std::vector<std::string> Praise();
    static std::vector<std::string> Taunts();
    // One entry, each equally likely; nothing from an empty list.
    static std::string PickOne(const std::vector<std::string>& list);
    // "1/5. PUMPING" and the rest; nothing for a scene that is not a tutorial.
    static std::string TutorialTitle(const std::string& scene);
    // 1 trick score, 2 level score, 3 target trick; nothing for any other type.
    static std::string ChallengeText(int type);
};

}  // namespace dirtline
