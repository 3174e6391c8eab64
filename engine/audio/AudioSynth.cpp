/*
 * Turns a JSON recipe into mono float samples. ReadRecipe parses the text and has ReadLayer reduce
 * each layer to numbers and timed events, throwing on the first fault; Synthesise then has
 * RenderLayer add each layer into one shared buffer, blends the loop seam and scales the result.
 * Render runs both stages at once, while Prepare runs the first and leaves the second to the
 * deferred clip. Both turn exceptions from reading into a null clip and a message, so checks
 * belong in that first stage.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/JsonReader.h"

namespace engine {

namespace {

using nlohmann::json;

// A recipe is content the game reads, so every number is checked before a sample is made: a
// finite number within the range that makes sense for it, or the recipe is refused by name.
double Number(const json& j, const char* key, double fallback, double lo, double hi) {
    // The fallback is returned unchecked, so callers must pass one that fits their own range.
    if (!j.contains(key)) return fallback;
    const json& v = j.at(key);
    if (!v.is_number()) throw std::runtime_error(std::string(key) + " must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
        throw std::runtime_error(std::string(key) + " must be within " + std::to_string(lo) + " and " + std::to_string(hi));
    return d;
}

// What one recipe may ask for: the largest shipped one (a minute of music) needs about a tenth
// of this much work.
constexpr size_t kMostLayers = 16;
constexpr size_t kMostEvents = 1024;      // notes or hits of one layer
// A 60 second layer at 22050 Hz makes 1,323,000 samples, so 100 events cost 132,300,000 and pass,
// while 200 cost 264,600,000 and are refused.
constexpr double kMostWork = 2.0e8;       // samples made times the events each one looks at
constexpr double kTopFrequency = 20000.0;
constexpr double kTau = 6.283185307179586;

// Deterministic noise, so a recipe always gives the same clip.
struct Noise {
    uint32_t state;
    // Seed 0 gives state 1; from state 0 the shifts in White would yield 0 for ever.
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    float White() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

struct Envelope {
    double attack = 0.0, decay = 0.0, sustain = 1.0, release = 0.0;
    // Level at t seconds into a note of length d (release runs from d - release to d).
    double At(double t, double d) const {
        // With attack 0.1, decay 0.2, sustain 0.5, release 0.3 and a one second note, the level is
        // 0.5 at 0.05 s, 0.75 at 0.2 s, and 0.25 at 0.85 s, halfway through the release.
        double level;
        if (attack > 0.0 && t < attack)
            level = t / attack;
        else if (decay > 0.0 && t < attack + decay)
            level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        else
            level = sustain;
        // The release scales whatever level was reached, so a note too short to finish its attack
        // still fades to zero.
        if (release > 0.0 && t > d - release) level *= std::max(0.0, (d - t) / release);
        return std::max(0.0, level);
    }
};

double NoteFrequency(const std::string& note) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') throw std::runtime_error("bad note \"" + note + "\"");
    int semitone = semis[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#') ++semitone, ++i;
    else if (note[i] == 'b') --semitone, ++i;
    const std::string digits = note.substr(i);
    if (digits.size() != 1 || digits[0] < '0' || digits[0] > '9') throw std::runtime_error("bad note \"" + note + "\"");
    const int octave = digits[0] - '0';
    // Counts semitones with A4 at 69: 12 x 5 + 9 = 69 gives 440 Hz, and C4 is 60, about 261.6 Hz.
    int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Filter {  // one-pole low-pass and high-pass
    double lowA = 1.0, highA = 0.0, low = 0.0, highPrev = 0.0, highOut = 0.0;
    // A cut-off of 0 turns that half off: lowA 1 passes the input straight through and highA 0
    // skips the high-pass. At 22050 Hz a low-pass of 1000 gives a lowA of about 0.248.
    Filter(double rate, double lowpass, double highpass) {
        if (lowpass > 0.0) lowA = 1.0 - std::exp(-kTau * lowpass / rate);
        if (highpass > 0.0) highA = std::exp(-kTau * highpass / rate);
    }
    // Both halves remember the sample before, so each layer needs its own filter, stepped once per
    // sample in order.
    double Step(double x) {
        low += lowA * (x - low);
        if (highA <= 0.0) return low;
        highOut = highA * (highOut + low - highPrev);
        highPrev = low;
        return highOut;
    }
};

Envelope ReadEnvelope(const json& j) {
    Envelope e;
    if (!j.contains("envelope")) return e;
    const json& v = j.at("envelope");
    e.attack = Number(v, "attack", 0.0, 0.0, 120.0);
    e.decay = Number(v, "decay", 0.0, 0.0, 120.0);
    e.sustain = Number(v, "sustain", 1.0, 0.0, 1.0);
    e.release = Number(v, "release", 0.0, 0.0, 120.0);
    return e;
}

enum class Source { Noise, Tone, Clicks };
enum class WaveShape { Sine, Square, Saw, Triangle };
enum class Color { White, Pink, Brown };

double Wave(WaveShape wave, double phase) {
    // Keeps only the fraction of a cycle, so callers may let phase keep growing. The triangle runs
    // from -1 at 0 to 1 at 0.5 and back.
    double p = phase - std::floor(phase);
    switch (wave) {
        case WaveShape::Square: return p < 0.5 ? 1.0 : -1.0;
        case WaveShape::Saw: return 2.0 * p - 1.0;
        case WaveShape::Triangle: return 1.0 - 4.0 * std::abs(p - 0.5);
        case WaveShape::Sine: break;
    }
    return std::sin(kTau * p);
}

WaveShape ReadWave(const std::string& wave) {
    if (wave == "square") return WaveShape::Square;
    if (wave == "saw") return WaveShape::Saw;
    if (wave == "triangle") return WaveShape::Triangle;
    if (wave == "sine") return WaveShape::Sine;
    throw std::runtime_error("unknown wave \"" + wave + "\"");
}

Source ReadSource(const std::string& source) {
    if (source == "noise") return Source::Noise;
    if (source == "tone") return Source::Tone;
    if (source == "clicks") return Source::Clicks;
    throw std::runtime_error("unknown source \"" + source + "\"");
}

Color ReadColor(const std::string& color) {
    if (color == "white") return Color::White;
    if (color == "pink") return Color::Pink;
    if (color == "brown") return Color::Brown;
    throw std::runtime_error("unknown noise colour \"" + color + "\"");
}

// Notes (a melody) or hits (a rhythm): each a start, a length and frequencies.
struct Event {
    double at, duration;
    std::vector<double> freqs;
};

// Everything a layer says, read and checked before a sample is made.
struct Layer {
    double start = 0.0, length = 0.0, gain = 1.0;
    Source source = Source::Tone;
    Envelope env;
    double lowpass = 0.0, highpass = 0.0;
    double tremRate = 0.0, tremDepth = 0.0;
    uint32_t seed = 0;
    std::vector<Event> events;
    double cycle = 0.0;
    WaveShape wave = WaveShape::Sine;
    Color color = Color::White;
    double sweepTo = 0.0, clickRate = 10.0, clickLength = 0.004, jitter = 0.0;
};

// Turns notes, a pattern or a plain layer into the same list of events, so RenderLayer needs no
// case for each. Notes win when a layer has both notes and a pattern.
Layer ReadLayer(const json& j, int index, double clipSeconds) {
    Layer l;
    l.start = Number(j, "start", 0.0, 0.0, clipSeconds);
    l.length = Number(j, "length", clipSeconds - l.start, 0.0, clipSeconds);
    l.gain = Number(j, "gain", 1.0, 0.0, 16.0);
    l.source = ReadSource(j.value("source", std::string("tone")));
    l.env = ReadEnvelope(j);
    l.lowpass = Number(j, "lowpass", 0.0, 0.0, kTopFrequency);
    l.highpass = Number(j, "highpass", 0.0, 0.0, kTopFrequency);
    if (j.contains("tremolo")) {
        l.tremRate = Number(j.at("tremolo"), "rate", 0.0, 0.0, 100.0);
        l.tremDepth = Number(j.at("tremolo"), "depth", 0.0, 0.0, 1.0);
    }
    // The index goes into the seed, so layers that give none still start their noise from
    // different states.
    l.seed = static_cast<uint32_t>(index + 1) * 7919u + static_cast<uint32_t>(Number(j, "seed", 0.0, 0.0, 4294967295.0));

    std::vector<Event>& events = l.events;
    const double tempo = Number(j, "tempo", 120.0, 1.0, 2000.0);
    const double step = 60.0 / tempo;
    if (j.contains("notes")) {
        std::istringstream words(j.at("notes").get<std::string>());
        std::string w;
        // n counts rests and holds too, so a note starts at its word's place: at tempo 120 a step
        // is 0.5 s, and "C4 . - E4" gives C4 from 0 for 1 s and E4 from 1.5 s.
        for (int n = 0; words >> w; ++n) {
            if (w == "-") continue;
            if (w == ".") {
                if (!events.empty()) events.back().duration += step;
                continue;
            }
            Event e{n * step, step, {}};
            std::stringstream chord(w);
            std::string part;
            while (std::getline(chord, part, '+')) e.freqs.push_back(NoteFrequency(part));
            events.push_back(e);
        }
    } else if (j.contains("pattern")) {
        const std::string pattern = j.at("pattern").get<std::string>();
        const double hitLength = Number(j, "hitLength", step, 0.0, 60.0);
        const double frequency = Number(j, "frequency", 440.0, 1.0, kTopFrequency);
        for (size_t n = 0; n < pattern.size(); ++n)
            if (pattern[n] == 'x') events.push_back({n * step, hitLength, {frequency}});
    } else {
        events.push_back({0.0, l.length, {Number(j, "frequency", 440.0, 1.0, kTopFrequency)}});
    }
    if (events.size() > kMostEvents) throw std::runtime_error("a layer may have at most " + std::to_string(kMostEvents) + " notes or hits");
    // A melody or rhythm shorter than the layer repeats.
    l.cycle = l.length;
    if (j.contains("notes") || j.contains("pattern")) {
        size_t steps = j.contains("notes") ? 0 : j.at("pattern").get<std::string>().size();
        if (j.contains("notes")) {
            std::istringstream words(j.at("notes").get<std::string>());
            std::string w;
            while (words >> w) ++steps;
        }
        // Silent steps count as well: "x..x.x.." at tempo 120 is 8 x 0.5 = 4 s. The lower bound of
        // one step keeps an empty list from making the cycle 0, which would leave fmod in
        // RenderLayer without a valid divisor.
        l.cycle = std::max(step, steps * step);
    }

    const std::string wave = j.value("wave", std::string("sine"));
    const std::string color = j.value("color", std::string("white"));
    if (l.source == Source::Tone) l.wave = ReadWave(wave);
    if (l.source == Source::Noise) l.color = ReadColor(color);
    l.sweepTo = Number(j, "sweepTo", 0.0, 0.0, kTopFrequency);
    l.clickRate = Number(j, "rate", 10.0, 0.1, 1000.0);
    l.clickLength = Number(j, "clickLength", 0.004, 0.0001, 1.0);
    l.jitter = Number(j, "jitter", 0.0, 0.0, 1.0);
    return l;
}

// Adds one layer to the mix. Filter, noise, phases and click times carry over from sample to
// sample, so samples must be made in order, and drawing noise more often or in another order
// changes the clip a recipe gives.
void RenderLayer(const Layer& l, double rate, std::vector<double>& mix) {
    const size_t total = mix.size();
    const double start = l.start, length = l.length, gain = l.gain, cycle = l.cycle;
    const Envelope& env = l.env;
    Filter filter(rate, l.lowpass, l.highpass);
    const double tremRate = l.tremRate, tremDepth = l.tremDepth;
    Noise noise(l.seed);
    const double sweepTo = l.sweepTo, clickRate = l.clickRate, clickLength = l.clickLength, jitter = l.jitter;
    double pinkB0 = 0, pinkB1 = 0, pinkB2 = 0, brown = 0, nextClick = 0.0, clickStart = -1.0;
    std::vector<double> phases(8, 0.0);

    const size_t first = static_cast<size_t>(std::max(0.0, start * rate));
    const size_t last = std::min(total, static_cast<size_t>((start + length) * rate));
    for (size_t i = first; i < last; ++i) {
        const double t = (i - first) / rate;
        // Wraps time so that a melody or rhythm repeats; a hit running past the end of the cycle
        // is cut off there.
        const double inCycle = std::fmod(t, cycle);
        double sample = 0.0;
        for (const Event& e : l.events) {
            if (inCycle < e.at || inCycle >= e.at + e.duration) continue;
            const double local = inCycle - e.at;
            double s = 0.0;
            if (l.source == Source::Noise) {
                double w = noise.White();
                if (l.color == Color::Pink) {
                    pinkB0 = 0.99765 * pinkB0 + w * 0.0990460;
                    pinkB1 = 0.96300 * pinkB1 + w * 0.2965164;
                    pinkB2 = 0.57000 * pinkB2 + w * 1.0526913;
                    s = (pinkB0 + pinkB1 + pinkB2 + w * 0.1848) * 0.25;
                } else if (l.color == Color::Brown) {
                    // A leaky running sum: dividing by 1.02 pulls it back towards 0, so it stays
                    // within -1 to 1 like its input.
                    brown = (brown + 0.02 * w) / 1.02;
                    s = brown * 3.5;
                } else {
                    s = w;
                }
            } else if (l.source == Source::Tone) {
                for (size_t k = 0; k < e.freqs.size() && k < phases.size(); ++k) {
                    double f = e.freqs[k];
                    // Moves by equal ratios over the whole layer, not over each note: 200 Hz with
                    // sweepTo 800 is at 200 x 4^0.5 = 400 Hz halfway.
                    if (sweepTo > 0.0) f = f * std::pow(sweepTo / f, std::min(1.0, t / std::max(1e-6, length)));
                    // Adding f / rate each sample keeps the wave continuous while a sweep moves
                    // the frequency; computing f x t would make it jump.
                    phases[k] += f / rate;
                    s += Wave(l.wave, phases[k]) / static_cast<double>(e.freqs.size());
                }
            } else {
                if (t >= nextClick) {
                    clickStart = t;
                    // At rate 10 the clicks are 0.1 s apart; jitter 1 spreads that to between 0.05
                    // and 0.15 s.
                    nextClick = t + (1.0 / clickRate) * (1.0 + jitter * noise.White() * 0.5);
                }
                if (clickStart >= 0.0 && t - clickStart < clickLength)
                    s = noise.White() * (1.0 - (t - clickStart) / clickLength);
            }
            sample += s * env.At(local, e.duration);
        }
        // The factor swings between 1 and 1 - depth: a depth of 0.4 gives 1 down to 0.6.
        if (tremDepth > 0.0) sample *= 1.0 - tremDepth * 0.5 * (1.0 + std::sin(kTau * tremRate * t));
        // The filter is stepped for silent samples too, so its tail dies away after a note instead
        // of stopping dead.
        mix[i] += gain * filter.Step(sample);
    }
}

// A recipe read and checked: its clip's size and its layers.
struct Recipe {
    int rate = 22050;
    size_t frames = 0, fade = 0;
    double peak = 0.8;
    std::vector<Layer> layers;
};

// A recipe the reader refused, its message already whole ("<name>: $: <fault>").
struct UnreadableRecipe : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Recipe ReadRecipe(const std::string& name, const std::string& text) {
    JsonReader::Result read = JsonReader::Parse(text, name, ContentFileLimits);
    // This message already carries the name, so its own type lets Render and Prepare pass it on
    // without adding the name again.
    if (!read) throw UnreadableRecipe(read.error);
    const json& j = read.document;
    if (!j.is_object()) throw std::runtime_error("a recipe is an object");
    Recipe r;
    const double seconds = Number(j, "seconds", 1.0, 0.001, 120.0);
    r.rate = static_cast<int>(Number(j, "rate", 22050.0, 8000.0, 96000.0));
    const bool loop = j.value("loop", false);
    r.peak = Number(j, "peak", 0.8, 0.0, 1.0);
    r.frames = static_cast<size_t>(seconds * r.rate);
    // The seam takes 0.05 s but at most a quarter of the clip: 2 s at 22050 Hz is 44100 frames,
    // and min(11025, 1102) = 1102 more are rendered past the end.
    r.fade = loop ? std::min(r.frames / 4, static_cast<size_t>(0.05 * r.rate)) : 0;
    if (!j.contains("layers") || !j.at("layers").is_array() || j.at("layers").empty())
        throw std::runtime_error("a recipe needs a list of layers");
    // Layers see the clip's length with its loop tail, as they are mixed into it.
    const double clipSeconds = static_cast<double>(r.frames + r.fade) / r.rate;
    int index = 0;
    if (j.at("layers").size() > kMostLayers) throw std::runtime_error("a recipe may have at most " + std::to_string(kMostLayers) + " layers");
    double work = 0.0;
    for (const json& layer : j.at("layers")) {
        if (!layer.is_object()) throw std::runtime_error("a layer is an object");
        r.layers.push_back(ReadLayer(layer, index++, clipSeconds));
        work += static_cast<double>(r.layers.back().events.size()) * r.layers.back().length * r.rate;
    }
    if (work > kMostWork) throw std::runtime_error("the recipe asks for too much work to make (too many notes over too long)");
    return r;
}

std::vector<float> Synthesise(const Recipe& r) {
    const size_t frames = r.frames, fade = r.fade;
    const double rate = r.rate;
    std::vector<double> mix(frames + fade, 0.0);
    for (const Layer& layer : r.layers) RenderLayer(layer, rate, mix);
    // Loop seam: the tail past the end fades into the start.
    for (size_t i = 0; i < fade; ++i) {
        // At i = 0 the weight is 0, so the clip starts with the sample that follows its last one
        // and the loop joins without a step; the weight then shifts to the clip's own start. With
        // no fade the loop is skipped and nothing divides by 0.
        double w = static_cast<double>(i) / fade;
        mix[i] = mix[i] * w + mix[frames + i] * (1.0 - w);
    }
    mix.resize(frames);
    double loudest = 0.0;
    for (double s : mix) loudest = std::max(loudest, std::abs(s));
    // Quiet mixes are raised as well as loud ones lowered: with peak 0.8, a loudest of 1.6 scales
    // by 0.5 and one of 0.2 by 4. A silent mix stays silent rather than dividing by 0.
    const double scale = loudest > 0.0 ? r.peak / loudest : 0.0;
    std::vector<float> data(frames);
    for (size_t i = 0; i < frames; ++i) data[i] = static_cast<float>(mix[i] * scale);
    return data;
}

}  // namespace

std::shared_ptr<AudioClip> AudioSynth::Render(const std::string& name, const std::string& recipe, std::string& error,
                                              const std::string& source) {
    try {
        Recipe r = ReadRecipe(source.empty() ? name : source, recipe);
        return AudioClip::Create(name, Synthesise(r), 1, r.rate);
    } catch (const UnreadableRecipe& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = (source.empty() ? name : source) + ": " + e.what();
    }
    return nullptr;
}

std::shared_ptr<AudioClip> AudioSynth::Prepare(const std::string& name, const std::string& recipe, std::string& error,
                                               const std::string& source) {
    try {
        auto r = std::make_shared<Recipe>(ReadRecipe(source.empty() ? name : source, recipe));
        const int frames = static_cast<int>(r->frames), rate = r->rate;
        // The function shares ownership of the recipe, so the layers outlive this call, and
        // copying the function does not copy them.
        return AudioClip::CreateDeferred(name, frames, 1, rate, [r] { return Synthesise(*r); });
    } catch (const UnreadableRecipe& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = (source.empty() ? name : source) + ": " + e.what();
    }
    return nullptr;
}

}  // namespace engine
