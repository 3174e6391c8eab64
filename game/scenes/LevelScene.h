#pragma once
// The level scene: builds any level from its file. The track ("Level": terrain, manual pads,
// rails and ledges, crash objects and volumes, slow-motion zones, the finish), "Level
// Decoration", "Sign", "Main Camera", "UI Root" with the riding controls, and the player
// "2. Player" with its riding components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/scenes/LevelFile.h"

namespace engine {
class PhysicMaterial;
}

namespace dirtline {

// The three wheel materials: sliding while riding, gripping and bouncing after a crash or a bail.
struct RidingMaterials {
    std::shared_ptr<engine::PhysicMaterial> normal, crash, bail;
    static RidingMaterials Make();
};

void BuildLevelScene(engine::Runtime& runtime, const LevelData& level);

// Registers the level file under the scene name it is named after (its file name without
// ".json"). A file that cannot be read or fails its checks is refused: nothing is registered
// and error says why, naming the file. Returns the scene name, or empty when refused.
std::string RegisterLevelFile(engine::Runtime& runtime, const std::string& path, std::string& error);
// Registers every level file in content/levels; refused files are logged and left out.
// Returns the scene names registered.
std::vector<std::string> RegisterLevelScenes(engine::Runtime& runtime);

}  // namespace dirtline
