#pragma once
// Whole-file reads and writes. Writes go to a temporary file beside the target, which is
// flushed, synced and renamed over the old one, so an interrupted write never loses the old copy.
#include <optional>
#include <string>

namespace engine {

namespace FileIO {

bool Exists(const std::string& path);
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr);
bool WriteWholeFileAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr);
bool Delete(const std::string& path, std::string* error = nullptr);
// Moves a bad file aside to "<path>.bad-<n>" (the first free n) and returns the new path.
std::optional<std::string> MoveAside(const std::string& path, const std::string& label = "bad");

// The two halves of an atomic write, separate so that an interruption between them can be tested.
std::optional<std::string> WriteTemporary(const std::string& path, const std::string& bytes, std::string* error = nullptr);
bool CommitTemporary(const std::string& temporaryPath, const std::string& path, std::string* error = nullptr);

}  // namespace FileIO

}  // namespace engine
