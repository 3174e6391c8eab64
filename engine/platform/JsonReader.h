#pragma once
// The one way the game reads JSON from disk: saves, preferences, levels, the catalogue,
// lessons, clips, the atlas, bindings and materials all come through here. Every file is
// untrusted input, so a read refuses anything but a plain file, stops at a size limit chosen
// for the kind of file and at a nesting depth, catches every fault of the parser, and reports
// one message naming the file, the place in the document and what is wrong. A message never
// quotes the bad value itself, only a short description of its kind.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes = 0;
    int maxDepth = 64;  // objects and arrays inside one another
};

// The saved game, the preferences and the cloud copy: a few thousand integers at most.
inline constexpr JsonLimits SaveFileLimits{std::size_t{1} << 20, 64};
// Hand-written content: the catalogue, lessons, clips, the atlas, bindings, materials.
inline constexpr JsonLimits ContentFileLimits{std::size_t{4} << 20, 64};
// A level file, with its polygons' points.
inline constexpr JsonLimits LevelFileLimits{std::size_t{8} << 20, 64};

class JsonReader {
public:
    enum class Fault {
        None,
        Missing,     // there is no file
        Unreadable,  // it is there but cannot be opened or read (permissions, I/O)
        NotAFile,    // a folder, a device, a pipe
        TooLarge,    // above the limit for its kind
        Invalid,     // not JSON, a number beyond double range, or nested too deep
    };
    struct Result {
        nlohmann::json document;  // the parsed document when fault is None
        Fault fault = Fault::None;
        std::string error;  // "<file>: $: <what is wrong>"
        std::string text;   // the bytes ReadFile read (whatever they parsed to); empty from Parse
        explicit operator bool() const { return fault == Fault::None; }
    };

    // An empty file or text (or one of only spaces) reads as null.
    static Result ReadFile(const std::string& path, const JsonLimits& limits);
    // Text already in memory (the cloud copy); name stands for the file in messages.
    static Result Parse(std::string_view text, const std::string& name, const JsonLimits& limits);

    // A value's kind for a message, never its content: "a string", "an integer", "an object".
    static std::string Describe(const nlohmann::json& value);
    // A library or loader exception as a short message: the library's tag is dropped and the
    // text is cut to a bounded length, since it may quote the input.
    static std::string Describe(const std::exception& fault);
    // A text from the document (a key, a name) cut to a bounded length for a message.
    static std::string Quote(std::string_view text);

    // Numbers checked for the type they become. An integer must be written as one (2.0 is
    // not) and fit; a float must be finite and within float range. Nothing otherwise.
    static std::optional<int> Int(const nlohmann::json& value);
    static std::optional<float> Float(const nlohmann::json& value);
};

}  // namespace engine
