#pragma once
// What the game's buttons ask of the replays, on the long-lived object "Replays" (the in-level
// panels and the menus send it messages, so they need not know the replay code):
//   "WatchLastRun"      the run being ridden, from the start of its last attempt; leaving the
//                       viewer hands the run back where it was (the pause or end panel up);
//   "SaveCurrentRun"    the run so far as a file the player keeps (replays/saved-...);
//   "WatchBestRun" id   the level's best run (best score, else best time), back to the level list.
// It also puts the viewer's controls up whenever a replay opens its level.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/replay/ReplayViewer.h"

namespace dirtline {

class ReplayControls : public engine::Component {
public:
    // Makes the replay services and the "Replays" object (once per runtime).
    static void Install(engine::Runtime& runtime);

    ReplayControls();
    void WatchLastRun();
    void SaveCurrentRun();
    void WatchBestRun(std::string levelKey);

    std::string lastMessage;  // what the last request said to the player

private:
    void Awake() override;
    void OnDestroy() override;
    void Say(const std::string& text);
    std::unique_ptr<ReplayViewer> viewer_;
};

}  // namespace dirtline
