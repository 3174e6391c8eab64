#pragma once
// The main menu's shadow distance: the rule of ShadowDistanceAdjuster (the distance from
// "Main Camera" plus 100, none on the lowest graphics quality), following "Rider Model".
#include "game/dressing/ShadowDistanceAdjuster.h"

namespace dirtline {

class MainMenuShadowAdjust : public ShadowDistanceAdjuster {
public:
    MainMenuShadowAdjust() : ShadowDistanceAdjuster("Rider Model") {}
};

}  // namespace dirtline
