#pragma once
// One trick the rider can be scored for. Two tricks are the same trick when their ids are
// equal; nothing compares names.
#include <string>

#include "game/trick-catalogue/TrickType.h"

namespace dirtline {

class Trick {
public:
    int id = 0;                  // 1 to 43 in the catalogue, 0 only for the empty trick
    std::string trickName;       // shown in the line text
    std::string animName;        // base name of the "_start", "_middle", "_end" clips
    bool isRepeatable = false;
    bool isLoopable = false;     // has Double, Triple, Quad and Insane forms
    int trickScore = 0;          // base points
    float animSpeed = 0.0f;      // speed of the "_start" clip
    float endAnimSpeed = 0.0f;   // speed of the "_end" clip
    float middleAnimSpeed = 0.0f;  // speed of the "_middle" clip (loopable tricks)
    TrickType trickType = TrickType::Air;

    // The empty trick: the absence of a trick.
    Trick() = default;
    Trick(int id, std::string trickName, std::string animName, bool isRepeatable, bool isLoopable, int trickScore,
          float animSpeed, float endAnimSpeed, float middleAnimSpeed, TrickType trickType);

    bool SameTrick(const Trick& other) const { return id == other.id; }
};

}  // namespace dirtline
