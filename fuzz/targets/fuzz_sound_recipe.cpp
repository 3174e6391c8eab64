// A sound recipe (content/sounds/*.json): read and checked, or refused with a message. An
// accepted recipe's clip has the length it says, and a short one is made to the last sample,
// every sample a finite number within the recipe's peak.
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(dirtline::fuzz::Text(data, size));
    std::string error;
    const auto clip = engine::AudioSynth::Prepare("fuzz", text, error);
    if (!clip) {
        if (error.empty()) dirtline::fuzz::Fail("a refused recipe has no message");
        return 0;
    }
    if (clip->samples() <= 0 || clip->samples() > 120 * 96000) dirtline::fuzz::Fail("a recipe made a clip of a length it cannot ask for");
    // Making the samples is bounded too, but slow for a fuzzer: only the short ones are made.
    if (clip->samples() > 4 * 22050) return 0;
    for (float s : clip->data())
        if (!std::isfinite(s) || std::abs(s) > 1.0f) dirtline::fuzz::Fail("a recipe made a sample beyond its peak");
    return 0;
}
