/*
 * Converts between a point in time, local calendar fields and text. Format and Parse share one
 * locale and one pattern, so a stored date reads back only while the device's culture stays the
 * same. Fields become seconds through mktime, which applies the local time zone.
 */
#include "game/corvid-utilities/reviews/LocalDateTime.h"

#include <chrono>
#include <iomanip>
#include <locale>
#include <sstream>

namespace Corvidworks::Utilities {

namespace {

constexpr const char* invariantPattern = "%m/%d/%Y %H:%M:%S";
constexpr const char* culturePattern = "%x %X";

// The device's culture: the locale the environment names, or none.
const std::locale& DeviceCulture() {
    // Built once, on first use. std::locale throws when the environment names a locale the system
    // lacks, and the classic one then stands in.
    static const std::locale culture = [] {
        try {
            return std::locale("");
        } catch (const std::exception&) {
            return std::locale::classic();
        }
    }();
    return culture;
}

const char* Pattern(const std::locale& culture) {
    // In the C locale %x writes a two-digit year, so these names get the fixed pattern with four
    // digits.
    const std::string name = culture.name();
    const bool none = name == "C" || name == "POSIX" || name == "C.UTF-8" || name == "C.utf8";
    return none ? invariantPattern : culturePattern;
}

std::tm LocalFields(std::time_t t) {
    std::tm fields{};
    localtime_r(&t, &fields);
    return fields;
}

}  // namespace

LocalDateTime LocalDateTime::FromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    // std::tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return LocalDateTime(std::mktime(&fields));
}

LocalDateTime LocalDateTime::SystemNow() {
    return LocalDateTime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
}

LocalDateTime LocalDateTime::Midnight() const {
    std::tm fields = LocalFields(seconds);
    fields.tm_hour = 0;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    // On a day the clocks change, midnight can differ in daylight saving from the time given, so
    // mktime must work it out afresh.
    fields.tm_isdst = -1;
    return LocalDateTime(std::mktime(&fields));
}

std::string LocalDateTime::Format() const {
    const std::tm fields = LocalFields(seconds);
    std::ostringstream out;
    out.imbue(DeviceCulture());
    out << std::put_time(&fields, Pattern(DeviceCulture()));
    return out.str();
}

std::optional<LocalDateTime> LocalDateTime::Parse(const std::string& text) {
    std::istringstream in(text);
    in.imbue(DeviceCulture());
    std::tm fields{};
    in >> std::get_time(&fields, Pattern(DeviceCulture()));
    // Tested before blanks are skipped, because std::ws may itself set the fail bit on a stream
    // already at its end.
    if (in.fail()) return std::nullopt;
    in >> std::ws;
    if (!in.eof()) return std::nullopt;  // something after the date and time
    fields.tm_isdst = -1;
    const std::time_t t = std::mktime(&fields);
    // mktime reports failure as -1, so the one real time with that value, a second before the 1970
    // epoch, is refused too.
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return LocalDateTime(t);
}

}  // namespace Corvidworks::Utilities
