/*
 * Finds a clip by trying the recipe first, then the recording, and remembers the outcome either
 * way. CheckAll runs the same lookup over the whole folder, so its results and its error messages
 * serve later calls too.
 */
#include "engine/audio/SoundLibrary.h"

#include <filesystem>
#include <set>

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
    // Every message names the file once, then what is wrong with it.
    // A folder or a pipe under a sound's name is that sound, unusable, not a missing one.
    const auto there = [](const std::string& path) { return FileIO::Exists(path) || FileIO::HoldsNoFile(path); };
    // A recipe wins over a recording of the same name, and a damaged recipe does not fall back to
    // the recording.
    if (const std::string recipe = base + ".json"; there(recipe)) {
        if (auto text = FileIO::ReadWholeFile(recipe, ContentFileLimits.maxBytes, &error))
            clip = AudioSynth::Prepare(name, *text, error, recipe);
    } else if (there(base + ".wav")) {
        clip = AudioClip::LoadWav(base + ".wav", error);
    } else {
        error = "no sound called \"" + name + "\" in " + folder;
    }
    if (!clip) Log::Error("Audio", error);
    // A null is stored as well; without it, each play of a bad sound would read the disk and log
    // again.
    clips_[name] = clip;
    return clip;
}

int SoundLibrary::CheckAll() {
    // A set, so door.json and door.wav count as the one sound "door". A folder that cannot be
    // listed gives no names, and so 0.
    std::set<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (p.extension() == ".json" || p.extension() == ".wav") names.insert(p.stem().string());
    }
    int unusable = 0;
    for (const std::string& name : names) unusable += Get(name) ? 0 : 1;
    return unusable;
}

}  // namespace engine
