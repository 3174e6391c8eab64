/*
 * Stores each constructor argument unchanged, moving the two strings out of their by-value
 * parameters; nothing is checked, so unique ids and sensible speeds are up to the caller that
 * writes the row.
 */
#include "game/trick-catalogue/Trick.h"

#include <utility>

namespace dirtline {

Trick::Trick(int id_, std::string trickName_, std::string animName_, bool isRepeatable_, bool isLoopable_,
             int trickScore_, float animSpeed_, float endAnimSpeed_, float middleAnimSpeed_, TrickType trickType_)
    : id(id_),
      trickName(std::move(trickName_)),
      animName(std::move(animName_)),
      isRepeatable(isRepeatable_),
      isLoopable(isLoopable_),
      trickScore(trickScore_),
      animSpeed(animSpeed_),
      endAnimSpeed(endAnimSpeed_),
      middleAnimSpeed(middleAnimSpeed_),
      trickType(trickType_) {}

}  // namespace dirtline
