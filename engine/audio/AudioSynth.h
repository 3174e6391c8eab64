#pragma once
// Makes clips from recipes, so the game needs no recorded sound files. A recipe is JSON:
//   { "seconds": 2, "rate": 22050, "loop": true, "peak": 0.8, "layers": [ LAYER, ... ] }
// Each layer makes a sound, shapes it and adds it in:
//   "source":    "noise" ("color": "white" | "pink" | "brown"), "tone" ("wave": "sine" |
//                "square" | "saw" | "triangle", "frequency", optional "sweepTo"), or "clicks"
//                (short bursts "rate" times a second, "clickLength" seconds, "jitter" 0 to 1)
//   "notes":     a tone layer plays a melody instead: "C4 E4 G4 - C5+E5 . ." at "tempo" steps
//                per minute ("-" rest, "." holds the note before, "+" joins a chord)
//   "pattern":   "x..x.x.." retriggers the envelope on each x at "tempo" steps per minute
//   "envelope":  { "attack", "decay", "sustain" (level), "release" } in seconds, over the
//                layer (or each note or hit)
//   "lowpass", "highpass": cut-off in Hz; "tremolo": { "rate", "depth" }; "gain"; "start"
//                and "length" in seconds within the clip
// A looping clip is cross-faded over its seam. The mix is scaled so its loudest sample is "peak".
#include <memory>
#include <string>

namespace engine {

class AudioClip;

class AudioSynth {
public:
    // Both refuse a bad recipe with error "<source>: <fault>", source being what the recipe is
    // called in messages (its file; the clip's name when none is given).
    // Reads the recipe and makes its samples now.
    static std::shared_ptr<AudioClip> Render(const std::string& name, const std::string& recipeJson, std::string& error,
                                             const std::string& source = {});
    // Reads and checks the recipe now, so a bad one fails here, but makes the samples only when
    // something first needs them; the clip's length is known at once.
    static std::shared_ptr<AudioClip> Prepare(const std::string& name, const std::string& recipeJson, std::string& error,
                                              const std::string& source = {});
};

}  // namespace engine
