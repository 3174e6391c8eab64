#pragma once
// The lock over a world that is not open yet. Tapping the card tells the player on the menu's
// message line what opens it (how many completed challenges, and how many are still to go)
// and gives the lock a shake, so a tap on a closed world is never met with nothing.
#include <string>

#include "engine/core/Engine.h"

namespace dirtline {

class lockedWorldNotice : public engine::Component {
public:
    int world = 2;

    lockedWorldNotice();
    void OnClick();
    // "WORLD 3 OPENS AT 50 COMPLETED CHALLENGES: 21 MORE TO GO"
    static std::string NoticeText(int world, int required, int toGo);
};

}  // namespace dirtline
