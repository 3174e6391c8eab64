#pragma once
// The engine log: information, warnings and errors, each tagged with who wrote it.
// Lines go to standard error and to a bounded log file in the data folder.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

    static void Info(std::string_view tag, std::string_view message);
    static void Warning(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    static void Write(LogLevel level, std::string_view tag, std::string_view message);

    // Opens (appends to) the log file; when it grows past maxBytes it is moved to "<path>.1".
    static void OpenFile(const std::string& path, std::size_t maxBytes = 1 << 20);
    static void CloseFile();
    // Standard error output can be silenced (tests, benchmarks); the file and sinks still see lines.
    static void SetEchoToStderr(bool echo);

    // Extra receivers of every line (tests listen for warnings this way).
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects log lines while it lives; for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string tag;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;

private:
    std::vector<Line> lines_;
    int id_ = 0;
};

}  // namespace engine
