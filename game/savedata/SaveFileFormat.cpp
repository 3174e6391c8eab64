#include "game/savedata/SaveFileFormat.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace dirtline {

namespace {

constexpr const char* kMember = "IntValues";

SaveFileFormat::Read Invalid(std::string error) {
    SaveFileFormat::Read r;
    r.kind = SaveFileFormat::Read::Kind::Invalid;
    r.error = std::move(error);
    return r;
}

bool OnlyWhitespace(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

SaveFileFormat::Read SaveFileFormat::Parse(const std::string& text) {
    // An empty document holds no store, like "null".
    if (OnlyWhitespace(text)) return {};
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return Invalid(e.what());
    }
    if (doc.is_null()) return {};
    if (!doc.is_object()) return Invalid(std::string("the document is a JSON ") + doc.type_name() + ", not an object");
    auto member = doc.find(kMember);
    if (member == doc.end()) return Invalid("the document has no \"IntValues\" member");
    if (!member->is_object())
        return Invalid(std::string("\"IntValues\" is a JSON ") + member->type_name() + ", not an object");
    Read r;
    r.kind = Read::Kind::Values;
    for (auto& [key, value] : member->items()) {
        // A value that does not fit is an error, never a silent truncation.
        if (value.is_number_unsigned()) {
            auto n = value.get<std::uint64_t>();
            if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return Invalid("\"IntValues\"/\"" + key + "\" = " + value.dump() + " is out of the 32-bit range");
            r.values[key] = static_cast<int>(n);
        } else if (value.is_number_integer()) {
            auto n = value.get<std::int64_t>();
            if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
                return Invalid("\"IntValues\"/\"" + key + "\" = " + value.dump() + " is out of the 32-bit range");
            r.values[key] = static_cast<int>(n);
        } else {
            return Invalid("\"IntValues\"/\"" + key + "\" = " + value.dump() + " is not an integer");
        }
    }
    return r;
}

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
