#pragma once
// Every trick of the game, ids 1 to 43, with the values the scoring and the rider's clips use.
#include <vector>

#include "game/trick-catalogue/Trick.h"

namespace dirtline {

class TrickCatalogue {
public:
    static constexpr int firstId = 1;
    static constexpr int lastId = 43;

    // The 43 records in id order (All()[i].id == i + 1).
    static const std::vector<Trick>& All();
    // The record with this id, or nullptr for an id outside the catalogue (0 included).
    static const Trick* Find(int id);
    // The stand-in for "no trick": id 0.
    static const Trick& Empty();
};

}  // namespace dirtline
