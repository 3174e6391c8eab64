#pragma once
// The save file's text: UTF-8, one indented JSON object whose single member "IntValues" maps
// every key to a 32-bit integer. Reading accepts any layout of that shape. One value that is
// not such an integer (a fraction, a text, null, a number out of range) is left out and named
// in `skipped`; the file's other values are kept.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dirtline {

class SaveFileFormat {
public:
    struct Read {
        enum class Kind {
            Values,      // a store was read
            Nothing,     // an empty or "null" document: no store in it
            Missing,     // there is no file
            Unreadable,  // the file is there but cannot be read (permissions, not a plain file, too large)
            Invalid,     // not JSON, nested too deep, or not of the file's shape
        };
        Kind kind = Kind::Nothing;
        std::map<std::string, int> values;
        std::vector<std::string> skipped;  // one message per value left out: file, key and fault
        std::string error;                 // for the failures: the file, the place and what is wrong
    };

    // name stands for the file in messages.
    static Read Parse(const std::string& text, const std::string& name);
    static Read ReadFile(const std::string& path);
    // The file's bytes, or nothing with *error set ("Serialization error (...): ...").
    static std::optional<std::string> Serialize(const std::map<std::string, int>& values, std::string* error);
};

}  // namespace dirtline
