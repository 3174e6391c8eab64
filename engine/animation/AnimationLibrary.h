#pragma once
// The runtime's clips, loaded once per folder and shared by every Animation that plays them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Animation;
class Runtime;

class AnimationLibrary : public Subsystem {
public:
    explicit AnimationLibrary(Runtime& runtime);
    // Every clip of a folder of "*.json" clip files, read on first use.
    const std::vector<std::shared_ptr<AnimationClip>>& Folder(const std::string& folder);
    // Adds every clip of the folder to an Animation; returns how many.
    int AddFolderTo(Animation& animation, const std::string& folder);

private:
    std::map<std::string, std::vector<std::shared_ptr<AnimationClip>>> folders_;
};

}  // namespace engine
