#pragma once
// A local date and time to the whole second, as the review prompt keeps its usage dates. As
// text it is the device culture's general date and long time pattern: the named locale's date
// and time ("%x %X"), or, for a device with no culture (the C or POSIX locale), the invariant
// pattern "MM/dd/yyyy HH:mm:ss". Text is read back with the same culture; text that does not
// read back whole is refused.
#include <ctime>
#include <optional>
#include <string>

namespace Corvidworks::Utilities {

class LocalDateTime {
public:
    std::time_t seconds = 0;  // since 1970, whole seconds

    LocalDateTime() = default;
    explicit LocalDateTime(std::time_t s) : seconds(s) {}
    // From local calendar fields (month 1 to 12).
    static LocalDateTime FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // The system clock's local time, to the second.
    static LocalDateTime SystemNow();

    // Local midnight at the start of this date's day.
    LocalDateTime Midnight() const;
    std::string Format() const;
    static std::optional<LocalDateTime> Parse(const std::string& text);

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
    friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;
};

}  // namespace Corvidworks::Utilities
