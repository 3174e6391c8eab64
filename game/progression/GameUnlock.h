#pragma once
// A reward for a total of completed challenges. The name is also the storage key set to 1 when
// the reward is granted.
#include <string>
#include <utility>

namespace dirtline {

class GameUnlock {
public:
    std::string unlockName;
    int challengesRequired = 0;
    std::string notificationTitle;
    std::string notificationDescription;

    GameUnlock() = default;
    GameUnlock(std::string unlockName_, int challengesRequired_, std::string notificationTitle_,
               std::string notificationDescription_)
        : unlockName(std::move(unlockName_)),
          challengesRequired(challengesRequired_),
          notificationTitle(std::move(notificationTitle_)),
          notificationDescription(std::move(notificationDescription_)) {}
};

}  // namespace dirtline
