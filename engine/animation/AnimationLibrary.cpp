/*
 * Caches the clips of each folder under the folder's text and shares them among animations.
 */
#include "engine/animation/AnimationLibrary.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClipLoader.h"

namespace engine {

AnimationLibrary::AnimationLibrary(Runtime&) {}

const std::vector<std::shared_ptr<AnimationClip>>& AnimationLibrary::Folder(const std::string& folder) {
    auto found = folders_.find(folder);
    // An empty result is cached too, so a folder that failed to list is not tried again. "clips"
    // and "clips/" are separate entries.
    if (found == folders_.end()) found = folders_.emplace(folder, AnimationClipLoader::LoadFolder(folder)).first;
    return found->second;
}

int AnimationLibrary::AddFolderTo(Animation& animation, const std::string& folder) {
    const auto& clips = Folder(folder);
    for (const auto& clip : clips) animation.AddClip(clip);
    return static_cast<int>(clips.size());
}

}  // namespace engine
