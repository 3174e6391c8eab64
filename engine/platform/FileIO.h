#pragma once
// Whole-file reads and writes. Writes go to a temporary file beside the target, which is
// flushed, synced and renamed over the old one, so an interrupted write never loses the old copy.
// Temporary names carry the writing process and a counter ("Save.sav.tmp-4711-3"), so two
// games sharing one data folder never write into each other's temporary file.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

namespace FileIO {

// What a whole-file read accepts when the caller names no limit of its own.
inline constexpr std::size_t kDefaultReadLimit = std::size_t{64} << 20;
// How many moved-aside copies of one file (per label) are kept; older ones are deleted.
inline constexpr int kKeptAsideCopies = 10;

// Reads and Exists see a write still queued in the background writer as if it had landed.
bool Exists(const std::string& path);
// Whether something other than a regular file stands at path: a folder, a pipe, a device, or a
// link to one of those or to nothing. Nothing there at all is not such a thing.
bool HoldsNoFile(const std::string& path);
// Reads a whole regular file of at most maxBytes. A folder, a device, a pipe or a larger file
// is refused with a message that names the path and the fault.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr);
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string* error = nullptr);
// Replaces the file whole. A path that is a symbolic link is written through: the file the
// link leads to is replaced (atomically, in its own folder) and the link stays. A device, a
// pipe or a folder there (or at the link's end) is refused and left alone.
bool WriteWholeFileAtomic(const std::string& path, const std::string& bytes, std::string* error = nullptr);
bool Delete(const std::string& path, std::string* error = nullptr);
// Moves a bad file aside to "<path>.<label>-<n>", n one more than the highest copy already
// there, and deletes all but the newest kKeptAsideCopies copies of that label. Behind a
// symbolic link the file it leads to is moved; a link that leads to no regular file (a
// device, a pipe, a folder, nothing) is moved itself. Returns the new path; empty only when the
// file system refuses the rename (the message in error).
std::optional<std::string> MoveAside(const std::string& path, const std::string& label = "bad",
                                     std::string* error = nullptr);

// The file a write to path replaces: path itself, or the end of its chain of symbolic links.
// Empty when the links go round in a loop.
std::optional<std::string> WriteTarget(const std::string& path);

// Deletes the temporary files that interrupted writes left in folder: those of processes that
// no longer run, and any older than maxAge (a process id may have been reused). Returns how
// many went.
int RemoveStaleTemporaries(const std::string& folder, std::chrono::seconds maxAge = std::chrono::minutes(10));

// The two halves of an atomic write, separate so that an interruption between them can be tested.
// The temporary file the next write to path in this process uses (tests put a folder there to
// make that write fail, as a full disk would).
std::string NextTemporaryPath(const std::string& path);
std::optional<std::string> WriteTemporary(const std::string& path, const std::string& bytes, std::string* error = nullptr);
bool CommitTemporary(const std::string& temporaryPath, const std::string& path, std::string* error = nullptr);

}  // namespace FileIO

}  // namespace engine
