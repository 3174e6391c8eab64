/*
 * Supplies the in-level screen's wording: fixed lists for praise and taunts, a random pick from
 * such a list, and look-ups from a scene name or challenge type to its text. The look-ups give an
 * empty string when nothing matches, so a caller can test for that. Nothing is kept between calls
 * except the random generator.
 */
#include "game/hud/HudMessages.h"

#include <random>

namespace dirtline {

std::vector<std::string> HudMessages::Praise() {
    return {"Hell yeah!",      "Nice work!",   "Killed it!", "Nailed it!",   "Super awesome!", "The dopest!",
            "Terrific!",       "Excellent!",   "Owned it!",  "Insane!",      "Shut it down!",  "Smashed it!",
            "Shut. it. down.", "Outstanding!", "Dope!",      "Trails BOSS!", "Killer!",        "Sick!",
            "Aced it!",        "Stoked!",      "Psyched!"};
}

std::vector<std::string> HudMessages::Taunts() {
    return {"Not cool!",
            "Oh man. Ouch!",
            "Unbelievable!",
            "Grand slam!",
            "Wipe out!",
            "Smack down!",
            "Punished!",
            "Slamm-o!",
            "Insta-slam!",
            "Super bad!",
            "Megastack!",
            "#schoolboy",
            "Yikes!",
            "#notvorbed",
            "Real life doesn't have restarts!",
            "Chills not skills!",
            "One more go?",
            "Go big or go home!",
            "You crashed. LOL!",
            "Stop! You're gunna get hurt!",
            "It's all about the nosedive!",
            "Needs more swagger!",
            "Get to the chopper!",
            "Keep it tight!",
            "Fire it out!",
            "Strictly for the hardcore!",
            "Man overboard!",
            "Antipsyched!",
            "Stacked it!"};
}

namespace {
// One generator serves every pick and is seeded once, on the first call. Seeding it anew for each
// pick would cost more and gain nothing.
std::mt19937& MessageRandom() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}
}  // namespace

std::string HudMessages::PickOne(const std::vector<std::string>& list) {
    // Without this return, size() - 1 would wrap round to the largest size_t and the index would
    // run past the list.
    if (list.empty()) return {};
    // Both ends of the range are included: the 21 praise entries give indices 0 to 20.
    std::uniform_int_distribution<size_t> pick(0, list.size() - 1);
    return list[pick(MessageRandom())];
}

std::string HudMessages::TutorialTitle(const std::string& scene) {
    if (scene == "tutorial_1") return "1/5. PUMPING";
    if (scene == "tutorial_2") return "2/5. SPINNING";
    if (scene == "tutorial_3") return "3/5. SIMPLE TRICKS";
    if (scene == "tutorial_4") return "4/5. ADVANCED TRICKS";
    if (scene == "tutorial_5") return "5/5. GRINDS & MANUALS";
    return {};
}

std::string HudMessages::ChallengeText(int type) {
    switch (type) {
        case 1: return "Trick score smashed!";
        case 2: return "Level score destroyed!";
        case 3: return "Target trick nailed!";
        default: return {};
    }
}

}  // namespace dirtline
