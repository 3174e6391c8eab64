#pragma once
// The runtime's animation service: once a frame, after Update and the sequences and before
// LateUpdate, every enabled Animation on an active object advances and writes its pose.
#include <cstddef>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class Animation;
class Runtime;

class AnimationSystem : public Subsystem {
public:
    explicit AnimationSystem(Runtime& runtime);
    void Add(Animation* animation);
    void Remove(Animation* animation);
    size_t animationCount() const { return animations_.size(); }
    void AfterUpdate() override;

private:
    std::vector<Animation*> animations_;
    std::vector<Animation*> stepping_;  // this frame's list, kept so a frame allocates nothing
};

}  // namespace engine
