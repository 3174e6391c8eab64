/*
 * Formats each line once, writes it to standard error and the open file, then hands the
 * unformatted parts to the registered sinks. All of this works on one shared state guarded by a
 * single mutex. The file's size is counted as lines are written, and a full file is moved aside.
 * LogCapture is a sink that registers itself for its own lifetime.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    std::string path;
    std::size_t maxBytes = 1 << 20;
    std::size_t written = 0;
    bool echo = true;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

// The caller must hold the mutex. The check comes after a write, so a file may pass its limit by
// one line: with a limit of 100 and 90 written, a 15-byte line lands whole and then the file
// rotates at 105.
void RotateIfNeeded(LogState& s) {
    if (!s.file.is_open() || s.written < s.maxBytes) return;
    s.file.close();
    std::error_code ec;
    std::filesystem::rename(s.path, s.path + ".1", ec);
    s.file.open(s.path, std::ios::out | std::ios::trunc);
    s.written = 0;
}

}  // namespace

void Log::Info(std::string_view tag, std::string_view message) { Write(LogLevel::Info, tag, message); }
void Log::Warning(std::string_view tag, std::string_view message) { Write(LogLevel::Warning, tag, message); }
void Log::Error(std::string_view tag, std::string_view message) { Write(LogLevel::Error, tag, message); }

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    auto& s = State();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        std::string line;
        // The 24 covers the fixed parts: at most 10 for "[warning] ", 2 after the tag and 1 for
        // the newline.
        line.reserve(tag.size() + message.size() + 24);
        line += "[";
        line += LevelName(level);
        line += "] ";
        if (!tag.empty()) {
            line += tag;
            line += ": ";
        }
        line += message;
        line += '\n';
        if (s.echo) std::cerr << line;
        if (s.file.is_open()) {
            s.file << line;
            s.file.flush();
            s.written += line.size();
            RotateIfNeeded(s);
        }
        sinks = s.sinks;
    }
    // Sinks run from a copy and after the lock is released, so one may itself log or add and
    // remove sinks without deadlocking on the non-recursive mutex.
    for (auto& [id, sink] : sinks) sink(level, tag, message);
}

void Log::OpenFile(const std::string& path, std::size_t maxBytes) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.path = path;
    s.maxBytes = maxBytes;
    std::error_code ec;
    // Counting starts at the existing size, so lines from earlier runs use up the limit too.
    s.written = std::filesystem::exists(path, ec) ? static_cast<std::size_t>(std::filesystem::file_size(path, ec)) : 0;
    s.file.open(path, std::ios::out | std::ios::app);
    RotateIfNeeded(s);
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
}

void Log::SetEchoToStderr(bool echo) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids only count up, so a removed sink's id is not handed to a later one.
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why the class cannot be copied and the
    // destructor must remove it.
    id_ = Log::AddSink([this](LogLevel level, std::string_view tag, std::string_view message) {
        lines_.push_back({level, std::string(tag), std::string(message)});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.level == level && (l.message.find(fragment) != std::string::npos || l.tag.find(fragment) != std::string::npos))
            return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
