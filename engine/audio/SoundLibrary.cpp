#include "engine/audio/SoundLibrary.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/JsonReader.h"

namespace engine {

std::shared_ptr<AudioClip> SoundLibrary::Get(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    std::string error;
    const std::string base = folder + "/" + name;
    if (FileIO::Exists(base + ".json")) {
        if (auto text = FileIO::ReadWholeFile(base + ".json", ContentFileLimits.maxBytes, &error)) clip = AudioSynth::Prepare(name, *text, error);
        if (!clip) error = base + ".json: " + error;
    } else if (FileIO::Exists(base + ".wav")) {
        clip = AudioClip::LoadWav(base + ".wav", error);
    } else {
        error = "no sound called \"" + name + "\" in " + folder;
    }
    if (!clip) Log::Error("Audio", error);
    clips_[name] = clip;
    return clip;
}

}  // namespace engine
