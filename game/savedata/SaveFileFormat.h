#pragma once
// The save file's text: UTF-8, one indented JSON object whose single member "IntValues" maps
// every key to a 32-bit integer. Reading accepts any layout of that shape and nothing else.
#include <map>
#include <optional>
#include <string>

namespace dirtline {

class SaveFileFormat {
public:
    struct Read {
        enum class Kind {
            Values,   // a store was read
            Nothing,  // an empty or "null" document: no store in it
            Invalid,  // not JSON, the wrong shape, or a value that is not a 32-bit integer
        };
        Kind kind = Kind::Nothing;
        std::map<std::string, int> values;
        std::string error;  // for Invalid: what is wrong and where
    };

    static Read Parse(const std::string& text);
    // The file's bytes, or nothing with *error set ("Serialization error (...): ...").
    static std::optional<std::string> Serialize(const std::map<std::string, int>& values, std::string* error);
};

}  // namespace dirtline
