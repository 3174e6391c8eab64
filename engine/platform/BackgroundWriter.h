#pragma once
// Whole-file writes taken off the main loop. A write is queued with its bytes and lands through
// FileIO::WriteWholeFileAtomic on one worker thread, in the order the writes were queued, so a
// later copy of a file never lands before an earlier one and a crash leaves some whole copy.
// Until a write has landed, a read of its path (FileIO::ReadWholeFile, JsonReader::ReadFile,
// FileIO::Exists) answers with the queued bytes, so the game always reads what it last wrote.
//
// The completion of a write (success, or the message of the failure) is handed back on the main
// loop: at the start of the next frame after it landed (BackgroundWriterFrame), or in Flush().
// The synchronous back end writes at once on the calling thread and answers before Write
// returns; it is what runs when no writer is installed (tests, tools).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class BackgroundWriter {
public:
    enum class Mode { Background, Synchronous };
    // ok, and the message that names the file and the fault when it failed.
    using Done = std::function<void(bool ok, const std::string& error)>;

    explicit BackgroundWriter(Mode mode = Mode::Background);
    // Lands every queued write and answers their completions.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // The writer the game uses: the installed one, or a synchronous one. Use(nullptr) goes back.
    static BackgroundWriter& Main();
    static void Use(BackgroundWriter* writer);
    // The newest queued bytes for path in the installed writer, when one has not landed yet.
    static std::optional<std::string> PendingBytes(const std::string& path);

    Mode mode() const { return mode_; }
    void Write(std::string path, std::string bytes, Done done = {});
    // The newest bytes queued for path that are not on disk yet.
    std::optional<std::string> Pending(const std::string& path) const;
    // Writes queued and not yet landed.
    std::size_t queued() const;
    // Answers the completions of the writes that have landed, in order; returns how many.
    int DeliverCompleted();
    // Waits until every queued write has landed and answers the completions, including those of
    // writes queued by the completions themselves. Main loop only.
    void Flush();

private:
    struct Job {
        std::string path;
        std::string bytes;
        Done done;
    };
    struct Finished {
        Done done;
        bool ok;
        std::string error;
    };
    void Work();

    Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;     // a job was queued, or the writer stops
    std::condition_variable landed_;   // a job has landed
    std::deque<Job> jobs_;             // the front one is being written while it is there
    std::vector<Finished> finished_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
