/*
 * Turns the integer store into JSON text and back. Parse and ReadFile both hand the parsed
 * document to FromDocument, which checks its shape and sorts the values into kept and skipped;
 * problems come back as a kind and a message in the result. Serialize goes the other way and
 * writes a shape that FromDocument accepts.
 */
#include "game/savedata/SaveFileFormat.h"

#include <nlohmann/json.hpp>

#include "engine/platform/JsonReader.h"

namespace dirtline {

namespace {

// The messages below spell this name out again, and files already saved carry it, so a new name
// here would make them read as Invalid.
constexpr const char* kMember = "IntValues";

using nlohmann::json;
using engine::JsonReader;

// values and skipped stay empty, so a failure never carries part of a store.
SaveFileFormat::Read Failed(SaveFileFormat::Read::Kind kind, std::string error) {
    SaveFileFormat::Read r;
    r.kind = kind;
    r.error = std::move(error);
    return r;
}

SaveFileFormat::Read FromDocument(const json& doc, const std::string& name) {
    using Kind = SaveFileFormat::Read::Kind;
    // A default Read has the kind Nothing, which is not a failure.
    if (doc.is_null()) return {};
    if (!doc.is_object()) return Failed(Kind::Invalid, name + ": $: expected an object, found " + JsonReader::Describe(doc));
    auto member = doc.find(kMember);
    if (member == doc.end()) return Failed(Kind::Invalid, name + ": $.IntValues: missing");
    // A wrong shape rejects the whole document, while a wrong value further down costs only its
    // own key. Other members beside this one are ignored.
    if (!member->is_object())
        return Failed(Kind::Invalid, name + ": $.IntValues: expected an object, found " + JsonReader::Describe(*member));
    SaveFileFormat::Read r;
    r.kind = Kind::Values;
    for (auto& [key, value] : member->items()) {
        // A value that does not fit is left out, never silently truncated.
        if (auto n = JsonReader::Int(value)) {
            r.values[key] = *n;
            continue;
        }
        // A whole number such as 3000000000 is above 2147483647 and gets the range message; other
        // misfits are described by their type.
        const std::string found = value.is_number_integer() ? "one out of the 32-bit range" : JsonReader::Describe(value);
        r.skipped.push_back(name + ": $.IntValues[\"" + JsonReader::Quote(key) + "\"]: expected a 32-bit integer, found " +
                            found);
    }
    return r;
}

}  // namespace

SaveFileFormat::Read SaveFileFormat::Parse(const std::string& text, const std::string& name) {
    // An empty document holds no store, like "null".
    JsonReader::Result parsed = JsonReader::Parse(text, name, engine::SaveFileLimits);
    if (!parsed) return Failed(Read::Kind::Invalid, parsed.error);
    return FromDocument(parsed.document, name);
}

SaveFileFormat::Read SaveFileFormat::ReadFile(const std::string& path) {
    JsonReader::Result parsed = JsonReader::ReadFile(path, engine::SaveFileLimits);
    // Invalid leaves the switch for the return below; only a file that is not there yields
    // Missing.
    switch (parsed.fault) {
        case JsonReader::Fault::None: return FromDocument(parsed.document, path);
        case JsonReader::Fault::Missing: return Failed(Read::Kind::Missing, parsed.error);
        case JsonReader::Fault::Invalid: break;
        case JsonReader::Fault::Unreadable:
        case JsonReader::Fault::NotAFile:
        case JsonReader::Fault::TooLarge: return Failed(Read::Kind::Unreadable, parsed.error);
    }
    return Failed(Read::Kind::Invalid, parsed.error);
}

// An empty map still writes an empty "IntValues" object, which reads back as Values with no keys
// rather than as Nothing. The dump throws on a key that is not valid UTF-8; that ends here as
// nullopt, and error may be null.
std::optional<std::string> SaveFileFormat::Serialize(const std::map<std::string, int>& values, std::string* error) {
    try {
        nlohmann::json doc = nlohmann::json::object();
        doc[kMember] = nlohmann::json::object();
        for (const auto& [key, value] : values) doc[kMember][key] = value;
        return doc.dump(2) + "\n";
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = std::string("Serialization error (GameData): ") + e.what();
        return std::nullopt;
    }
}

}  // namespace dirtline
