/*
 * Reads, replaces, deletes and sets aside whole files through POSIX calls and std::filesystem. A
 * write resolves symbolic links to the real target, fills and syncs a temporary file beside it,
 * then renames that over the target, so the old copy stays whole until the new one is complete.
 * Reads first ask the background writer for bytes still queued under the same path. Failures come
 * back as a false or empty result with a message in the optional error string. The process-wide
 * counter keeps temporary names apart between threads.
 */
#include "engine/platform/FileIO.h"

#include "engine/platform/BackgroundWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

namespace engine {
namespace FileIO {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporaryMark = ".tmp-";
// Bounds the walk along symbolic links, so a loop ends instead of running forever.
constexpr int kMaxLinkHops = 40;

// Atomic because the background worker and other threads may start writes at the same time, and
// each needs its own number.
std::atomic<std::uint64_t> temporaryCounter{1};

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what;
}

// Callers build this text before they call close or unlink, since those may overwrite errno.
std::string Errno() { return std::strerror(errno); }

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string TemporaryName(const std::string& target, std::uint64_t n) {
    return target + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(n);
}

// A whole decimal number making up all of text.
std::optional<std::uint64_t> Digits(std::string_view text) {
    // Nineteen digits always fit in 64 bits, while twenty may not; longer text is refused, not
    // wrapped.
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

bool ProcessRuns(std::uint64_t pid) {
    // Zero must not reach kill, where it means the caller's whole process group, and a number
    // beyond pid_t would change in the cast.
    if (pid == 0 || pid > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max())) return false;
    if (static_cast<pid_t>(pid) == ::getpid()) return true;
    // Signal 0 sends nothing and only tests for the process. EPERM means that it exists but
    // belongs to another user, so it still counts as running.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Whether the file at path is a regular file (not following a final link).
bool IsRegular(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Uses lstat, so a link that leads nowhere is present, not absent. Other failures, such as a
// folder that may not be searched, do not count as absent either.
bool Absent(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// A write replaces only a file: a device, a pipe or a folder (such as /dev/null named as a
// report, or a link to /dev/zero) must never have a file renamed over it.
bool RefusedTarget(const std::string& path, const std::string& target, std::string* error) {
    if (IsRegular(target) || Absent(target)) return false;
    struct stat st {};
    const char* kind = ::stat(target.c_str(), &st) == 0 ? KindOf(st.st_mode) : "not a regular file";
    if (target == path)
        SetError(error, "cannot write " + path + ": it is " + kind + ", not a file");
    else
        SetError(error, "cannot write " + path + ": it is a link to " + target + ", which is " + kind + ", not a file");
    return true;
}

// Best effort: a folder that cannot be opened or synced is not reported, because the rename has
// already happened by then.
void SyncFolder(const std::string& path) {
    std::string dir = fs::path(path).parent_path().string();
    // A bare file name has no parent path and lies in the current folder.
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace

bool Exists(const std::string& path) {
    if (BackgroundWriter::PendingBytes(path)) return true;
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool HoldsNoFile(const std::string& path) {
    std::error_code ec;
    // Looks at the link itself, so a dangling link is something standing there; the check below
    // follows the link and finds no regular file.
    const auto kind = fs::symlink_status(path, ec).type();
    if (ec || kind == fs::file_type::not_found) return false;
    return !fs::is_regular_file(path, ec);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error) {
    return ReadWholeFile(path, kDefaultReadLimit, error);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string* error) {
    // A write still queued for this path is what the file is about to hold.
    if (auto pending = BackgroundWriter::PendingBytes(path)) {
        // The limit holds for queued bytes too, so a read gives the same answer before and after
        // the write lands.
        if (pending->size() <= maxBytes) return pending;
        SetError(error, "cannot read " + path + ": it is larger than the " + std::to_string(maxBytes) + " bytes allowed");
        return std::nullopt;
    }
    // Non-blocking, so that opening a pipe cannot hang the game before it is refused.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        SetError(error, "cannot open " + path + ": " + Errno());
        return std::nullopt;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the checks below hold for the very file
    // that is read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        SetError(error, "cannot read " + path + ": " + Errno());
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        SetError(error, "cannot read " + path + ": it is " + KindOf(st.st_mode) + ", not a file");
        ::close(fd);
        return std::nullopt;
    }
    auto tooLarge = [&] {
        SetError(error, "cannot read " + path + ": it is larger than the " + std::to_string(maxBytes) +
                            " bytes allowed");
        ::close(fd);
        return std::nullopt;
    };
    // Refuses an oversized file before reserving memory for it.
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
    // The size can change while reading (or be unknown, as in /proc): never take more than the limit.
    std::string out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, "cannot read " + path + ": " + Errno());
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // Checked before appending: with a limit of 100000 and 65536 bytes held, another 65536
        // would make 131072 and is refused.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

// Follows the chain one link at a time. A path where nothing exists is not a link and is returned
// as it stands, so a write through a dangling link creates the file it names. Up to 39 links are
// resolved; a longer chain is treated like a loop.
std::optional<std::string> WriteTarget(const std::string& path) {
    fs::path p(path);
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p.string();
        fs::path link = fs::read_symlink(p, ec);
        if (ec) return p.string();
        // A relative link counts from the folder that holds it: /data/Save.sav linking to
        // real/a.sav gives /data/real/a.sav.
        p = link.is_absolute() ? link : p.parent_path() / link;
    }
    return std::nullopt;
}

std::string NextTemporaryPath(const std::string& path) {
    // Reads the counter without advancing it, so the answer holds only until the next
    // WriteTemporary, whatever path that one writes.
    return TemporaryName(WriteTarget(path).value_or(path), temporaryCounter.load());
}

// Leaves a complete, synced file beside the target and returns its name; the target itself is not
// touched. Lying in the same folder lets the later rename replace the target in one step. The data
// is synced here, before any rename, so that the final name does not come to stand for bytes that
// never reached the disk.
std::optional<std::string> WriteTemporary(const std::string& path, const std::string& bytes, std::string* error) {
    auto target = WriteTarget(path);
    if (!target) {
        SetError(error, "cannot write " + path + ": its symbolic links go round in a loop");
        return std::nullopt;
    }
    if (RefusedTarget(path, *target, error)) return std::nullopt;
    // The name holds this process's id, so a file already there is a leftover of a process
    // that had the same id before: it is truncated and reused.
    std::string tmp = TemporaryName(*target, temporaryCounter.fetch_add(1));
    // O_NOFOLLOW makes the open fail if a symbolic link stands at the temporary name, so the bytes
    // cannot land in some other file.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        SetError(error, "cannot create " + tmp + ": " + Errno());
        return std::nullopt;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from the first byte not yet
        // taken.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, "cannot write " + tmp + ": " + Errno());
            ::close(fd);
            ::unlink(tmp.c_str());
            return std::nullopt;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        SetError(error, "cannot flush " + tmp + ": " + Errno());
        ::unlink(tmp.c_str());
        return std::nullopt;
    }
    return tmp;
}

// Takes over the temporary file: it either becomes the target or is unlinked on each failure path.
// The target is resolved and checked again because the links or the file may have changed since
// WriteTemporary.
bool CommitTemporary(const std::string& tmp, const std::string& path, std::string* error) {
    auto target = WriteTarget(path);
    if (!target) {
        SetError(error, "cannot replace " + path + ": its symbolic links go round in a loop");
        ::unlink(tmp.c_str());
        return false;
    }
    if (RefusedTarget(path, *target, error)) {
        ::unlink(tmp.c_str());
        return false;
    }
    // rename swaps the name in one step, so another reader opens either the whole old file or the
    // whole new one.
    if (std::rename(tmp.c_str(), target->c_str()) != 0) {
        SetError(error, "cannot replace " + *target + ": " + Errno());
        ::unlink(tmp.c_str());
        return false;
    }
    // Sync the folder so the rename itself survives a power cut.
    SyncFolder(*target);
    return true;
}

bool WriteWholeFileAtomic(const std::string& path, const std::string& bytes, std::string* error) {
    auto tmp = WriteTemporary(path, bytes, error);
    // Without a temporary file there is nothing to commit, and error already holds the message of
    // the half that failed.
    return tmp && CommitTemporary(*tmp, path, error);
}

bool Delete(const std::string& path, std::string* error) {
    std::error_code ec;
    // remove also returns false when nothing was there; with no error code set, that counts as
    // success.
    if (!fs::remove(path, ec) && ec) {
        SetError(error, "cannot delete " + path + ": " + ec.message());
        return false;
    }
    return true;
}

std::optional<std::string> MoveAside(const std::string& path, const std::string& label, std::string* error) {
    // Behind a link a bad file is moved where it lies; a link that leads to no file at all (a
    // device, a pipe, a folder, nothing) is itself moved, and what it leads to stays untouched.
    std::string source = WriteTarget(path).value_or(path);
    // A looping chain already fell back to path above; here a link whose end is no regular file
    // does the same.
    if (source != path && !IsRegular(source)) source = path;
    const fs::path sourcePath(source);
    fs::path folder = sourcePath.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = sourcePath.filename().string() + "." + label + "-";

    // The copies already there, by number.
    std::vector<std::uint64_t> copies;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The name must go on past the prefix, so that a number can follow; names whose rest is
        // not all digits are not counted as copies.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (auto n = Digits(std::string_view(name).substr(prefix.size()))) copies.push_back(*n);
    }
    // Copies 1, 2 and 7 give 8: gaps are not refilled, so a higher number means a newer copy.
    std::uint64_t next = copies.empty() ? 1 : *std::max_element(copies.begin(), copies.end()) + 1;

    std::string moved;
    for (int attempt = 0; attempt < 1000 && moved.empty(); ++attempt, ++next) {
        const std::string candidate = source + "." + label + "-" + std::to_string(next);
        // Looks at the name without following links, so even a dangling link there counts as taken
        // and is not overwritten by the rename.
        if (fs::exists(fs::symlink_status(candidate, ec))) continue;  // another game took it meanwhile
        fs::rename(source, candidate, ec);
        if (ec) {
            SetError(error, "cannot move " + source + " aside: " + ec.message());
            return std::nullopt;
        }
        moved = candidate;
        copies.push_back(next);
    }
    if (moved.empty()) {
        SetError(error, "cannot move " + source + " aside: every name is taken");
        return std::nullopt;
    }

    // Keep the newest copies only.
    std::sort(copies.begin(), copies.end());
    // With copies 1 to 12 and ten kept, indexes 0 and 1 pass the test and copies 1 and 2 go. The
    // copy just made has the highest number, so it stays.
    if (copies.size() > static_cast<size_t>(kKeptAsideCopies))
        for (size_t i = 0; i + kKeptAsideCopies < copies.size(); ++i)
            fs::remove(source + "." + label + "-" + std::to_string(copies[i]), ec);
    return moved;
}

int RemoveStaleTemporaries(const std::string& folder, std::chrono::seconds maxAge) {
    int removed = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        // Links are skipped, because is_regular_file follows them and would accept a link to a
        // file.
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
        const std::string name = it->path().filename().string();
        bool stale = false;
        const bool old = now - it->last_write_time(entryError) > maxAge && !entryError;
        // The last mark counts, since the file's own name may contain the same text earlier on.
        if (size_t mark = name.rfind(kTemporaryMark); mark != std::string::npos) {
            // "<file>.tmp-<pid>-<n>"
            std::string_view rest = std::string_view(name).substr(mark + std::strlen(kTemporaryMark));
            // For "Save.sav.tmp-4711-3" the rest is "4711-3", which gives process 4711 and number
            // 3. If either part is not a plain number, the file is left alone.
            size_t dash = rest.find('-');
            if (dash == std::string_view::npos) continue;
            auto pid = Digits(rest.substr(0, dash));
            if (!pid || !Digits(rest.substr(dash + 1))) continue;
            // Recent files of running processes stay, this process included, as a write may still
            // be filling them.
            stale = old || !ProcessRuns(*pid);
        } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) {
            stale = old;  // the plain name earlier versions used
        }
        // Counts only files that were really removed; one that cannot be deleted does not stop the
        // sweep.
        if (stale && fs::remove(it->path(), entryError)) ++removed;
    }
    return removed;
}

}  // namespace FileIO
}  // namespace engine
