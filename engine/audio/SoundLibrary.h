#pragma once
// The game's clips by name, made on first use: NAME.json in the sounds folder is a synthesis
// recipe (see AudioSynth), NAME.wav a recorded sound. A missing or bad sound is logged once
// and answers null, so the game goes on without it. A recipe is read and checked here, but its
// samples are made only when the clip is first played on a device that plays sound.
#include <map>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

class SoundLibrary {
public:
    explicit SoundLibrary(std::string folder) : folder(std::move(folder)) {}
    std::string folder;
    std::shared_ptr<AudioClip> Get(const std::string& name);
    // Reads every sound in the folder now (recipes are checked, not made), so that a damaged
    // one is said when the game starts rather than when it is first played, which a session
    // may never do. Returns how many cannot be used.
    int CheckAll();

private:
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace engine
