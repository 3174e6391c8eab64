/*
 * Turns a file or a text in memory into a parsed document, or into one fault with a message.
 * ReadFile takes the bytes from a write still queued in BackgroundWriter or else from disk, passes
 * them to Parse and then moves them into the result. Parse checks the size, limits the nesting and
 * turns the parser's exceptions into Fault::Invalid. Loaders use Int and Float to check single
 * values, and Describe and Quote to word their own messages in the same style.
 */
#include "engine/platform/JsonReader.h"

#include "engine/platform/BackgroundWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine {

namespace {

using nlohmann::json;

constexpr std::size_t kMessageLength = 160;  // longest piece of library or document text in a message

// Thrown by the depth callback to stop the parser midway. It does not derive from std::exception,
// so Parse needs its own handler for it.
struct TooDeep {};

JsonReader::Result Failed(JsonReader::Fault fault, std::string error) {
    JsonReader::Result r;
    r.fault = fault;
    r.error = std::move(error);
    return r;
}

// Only whole multiples of 2^20 are shown as MB: 4194304 gives "4 MB", 1500000 gives "1500000
// bytes".
std::string Bytes(std::size_t n) {
    if (n >= (std::size_t{1} << 20) && n % (std::size_t{1} << 20) == 0) return std::to_string(n >> 20) + " MB";
    return std::to_string(n) + " bytes";
}

// Closes the descriptor on every path out of ReadFile.
struct FileDescriptor {
    int fd;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

JsonReader::Result JsonReader::ReadFile(const std::string& path, const JsonLimits& limits) {
    // A write still queued for this path is what the file is about to hold.
    if (auto pending = BackgroundWriter::PendingBytes(path)) {
        // Parse sees the bytes through a view, so they may be moved into the result only after it
        // returns.
        Result r = Parse(*pending, path, limits);
        r.text = std::move(*pending);
        return r;
    }
    // Non-blocking, so that a pipe put in place of a file cannot hang the game on open or read.
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0) {
        // errno is copied at once, because building the message strings could change it.
        const int e = errno;
        // ENOTDIR means that a part of the path before the last is not a folder, so the file
        // cannot exist either.
        if (e == ENOENT || e == ENOTDIR) return Failed(Fault::Missing, path + ": there is no such file");
        return Failed(Fault::Unreadable, path + ": cannot be opened (" + std::strerror(e) + ")");
    }
    struct stat info {};
    // The open descriptor is examined, not the path, so these checks and the read below concern
    // the same file even if the path is replaced meanwhile.
    if (::fstat(file.fd, &info) != 0)
        return Failed(Fault::Unreadable, path + ": cannot be examined (" + std::strerror(errno) + ")");
    if (!S_ISREG(info.st_mode)) return Failed(Fault::NotAFile, path + ": is not a plain file");
    if (static_cast<std::uintmax_t>(info.st_size) > limits.maxBytes)
        return Failed(Fault::TooLarge, path + ": is larger than the " + Bytes(limits.maxBytes) + " allowed for it");
    // Read at most one byte past the limit: the file may grow between the check and the read.
    std::string text;
    // The spare byte lets a file that has not grown reach its end without a resize: 100 bytes are
    // read into a buffer of 101, and the next read returns 0.
    text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t done = 0;
    while (true) {
        // A full buffer means there may be more to read. A file first seen with 10 bytes gets
        // buffers of 11, 23, 47 and so on, capped at maxBytes + 1; once that last size is full,
        // the file is known to be too large.
        if (done == text.size()) {
            if (text.size() > limits.maxBytes) break;
            text.resize(std::min(limits.maxBytes + 1, text.size() * 2 + 1));
        }
        const ssize_t n = ::read(file.fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // A signal interrupted the read before any data came; nothing is lost by trying again.
            if (errno == EINTR) continue;
            return Failed(Fault::Unreadable, path + ": cannot be read (" + std::strerror(errno) + ")");
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (done > limits.maxBytes)
        return Failed(Fault::TooLarge, path + ": is larger than the " + Bytes(limits.maxBytes) + " allowed for it");
    // Cuts off the unused end of the buffer, which would otherwise reach the parser as zero bytes.
    text.resize(done);
    Result r = Parse(text, path, limits);
    r.text = std::move(text);
    return r;
}

JsonReader::Result JsonReader::Parse(std::string_view text, const std::string& name, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes)
        return Failed(Fault::TooLarge, name + ": is larger than the " + Bytes(limits.maxBytes) + " allowed for it");
    // An empty text (or only spaces) reads as null; every loader then reports the shape it expected.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {};
    const int maxDepth = limits.maxDepth;
    // The parser reports the depth of every value it starts; a container at the limit stops it.
    json::parser_callback_t depthCheck = [maxDepth](int depth, json::parse_event_t event, json&) {
        // The outermost container is reported at depth 0, so with maxDepth 64 the depths 0 to 63
        // pass and the 65th nested container throws.
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep{};
        // True keeps the value; false would drop it from the document without an error.
        return true;
    };
    Result r;
    // The handlers go from the particular to the general: parse_error and out_of_range also derive
    // from std::exception, which would catch them first if it stood above.
    try {
        r.document = json::parse(text.begin(), text.end(), depthCheck);
    } catch (const TooDeep&) {
        return Failed(Fault::Invalid, name + ": $: nested deeper than " + std::to_string(maxDepth) + " levels");
    } catch (const json::parse_error& e) {
        return Failed(Fault::Invalid, name + ": $: not valid JSON (" + Describe(e) + ")");
    } catch (const json::out_of_range& e) {
        return Failed(Fault::Invalid, name + ": $: a number is out of range (" + Describe(e) + ")");
    } catch (const std::exception& e) {
        return Failed(Fault::Invalid, name + ": $: cannot be parsed (" + Describe(e) + ")");
    }
    return r;
}

std::string JsonReader::Describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number with a fraction or exponent";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::binary: return "binary data";
        case json::value_t::discarded: return "nothing";
    }
    return "an unknown value";
}

std::string JsonReader::Describe(const std::exception& fault) {
    std::string_view text = fault.what();
    // "[json.exception.type_error.302] type must be number, but is string"
    if (text.substr(0, 16) == "[json.exception.") {
        auto end = text.find("] ");
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    // The view points into the exception's own text, so Quote's copy is what the caller can keep.
    // The example above becomes "type must be number, but is string".
    return Quote(text);
}

std::string JsonReader::Quote(std::string_view text) {
    if (text.size() <= kMessageLength) return std::string(text);
    return std::string(text.substr(0, kMessageLength)) + "...";
}

std::optional<int> JsonReader::Int(const json& value) {
    // Unsigned comes first because is_number_integer is true for unsigned values too, and one
    // above the int64 range would change its value when read as signed. The parser stores
    // 3000000000 as unsigned, which is above 2147483647 and gives nothing; -5 takes the signed
    // branch.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(n);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(n);
    }
    return std::nullopt;
}

std::optional<float> JsonReader::Float(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    // The range is checked as a double, since converting a double beyond float range is undefined.
    // 1e39 gives nothing, while the integer 2 is accepted and becomes 2.0f.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

}  // namespace engine
