#pragma once
// The run's way through the game: every scene entered, in order, and what the end of the last
// level entered decided. Kept by the runtime as a service so it outlives every scene; the run
// report reads it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Subsystem.h"

namespace dirtline {

class SceneFlow : public engine::Subsystem {
public:
    struct EndOfLevelDecision {
        std::string scene;
        std::string decision;    // "unlock card" or "end-of-level sequence"
        std::string unlockName;  // for an unlock card
    };

    explicit SceneFlow(engine::Runtime& runtime);
    ~SceneFlow() override;

    std::vector<std::string> scenes;
    // The latest decision of the run; null while no level has been finished.
    std::optional<EndOfLevelDecision> endOfLevel;

    void RecordEndOfLevel(EndOfLevelDecision decision) { endOfLevel = std::move(decision); }

private:
    void Entered(const std::string& scene);
    engine::Runtime& runtime_;
    int subscription_ = 0;
};

}  // namespace dirtline
