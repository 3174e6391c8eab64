/*
 * Takes whole-file writes off the calling thread. Write queues a job, the worker in Work lands the
 * jobs one at a time and moves each outcome to a finished list, and DeliverCompleted runs the
 * callbacks on the thread that calls it. One mutex guards both lists and the stop flag, and
 * neither file writing nor callbacks run while it is held. An atomic pointer names the installed
 * writer, which Main and PendingBytes consult.
 */
#include "engine/platform/BackgroundWriter.h"

#include <atomic>

#include "engine/core/Runtime.h"
#include "engine/platform/BackgroundWriterFrame.h"
#include "engine/platform/FileIO.h"

namespace engine {

namespace {

// Set on the main loop and read by every file read, on whatever thread that runs: atomic.
std::atomic<BackgroundWriter*>& Installed() {
    static std::atomic<BackgroundWriter*> writer{nullptr};
    return writer;
}

}  // namespace

BackgroundWriter::BackgroundWriter(Mode mode) : mode_(mode) {
    if (mode_ == Mode::Background) worker_ = std::thread([this] { Work(); });
}

BackgroundWriter::~BackgroundWriter() {
    BackgroundWriter* self = this;
    // Uninstalls only itself: if another writer is installed by now, the exchange fails and leaves
    // that one in place.
    Installed().compare_exchange_strong(self, nullptr);
    // Must come before stopping_, because the callbacks run here may queue more writes that still
    // need the worker.
    Flush();
    if (worker_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
}

BackgroundWriter& BackgroundWriter::Main() {
    if (BackgroundWriter* w = Installed()) return *w;
    static BackgroundWriter synchronous(Mode::Synchronous);
    return synchronous;
}

void BackgroundWriter::Use(BackgroundWriter* writer) { Installed() = writer; }

std::optional<std::string> BackgroundWriter::PendingBytes(const std::string& path) {
    BackgroundWriter* w = Installed();
    return w ? w->Pending(path) : std::nullopt;
}

void BackgroundWriter::Write(std::string path, std::string bytes, Done done) {
    if (mode_ == Mode::Synchronous) {
        std::string error;
        const bool ok = FileIO::WriteWholeFileAtomic(path, bytes, &error);
        if (done) done(ok, error);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(Job{std::move(path), std::move(bytes), std::move(done)});
    }
    wake_.notify_one();
    // The running frame loop answers the completion.
    if (Runtime* runtime = Runtime::CurrentOrNull()) runtime->Service<BackgroundWriterFrame>();
}

std::optional<std::string> BackgroundWriter::Pending(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Searched from the back, so with two queued writes to one path the later bytes win.
    for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it)
        if (it->path == path) return it->bytes;
    return std::nullopt;
}

std::size_t BackgroundWriter::queued() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size();
}

int BackgroundWriter::DeliverCompleted() {
    std::vector<Finished> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the list out first lets callbacks run unlocked, so a callback may call Write,
        // which locks the same mutex.
        ready.swap(finished_);
    }
    for (Finished& f : ready)
        if (f.done) f.done(f.ok, f.error);
    return static_cast<int>(ready.size());
}

void BackgroundWriter::Flush() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            landed_.wait(lock, [this] { return jobs_.empty(); });
            if (finished_.empty()) return;
        }
        DeliverCompleted();
    }
}

void BackgroundWriter::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, with nothing left to write
        // The job stays queued while it is written, so reads of its path still see its bytes.
        const Job& job = jobs_.front();
        const std::string path = job.path;
        // Stays valid while unlocked: push_back on a deque keeps references to its elements, and
        // only this thread pops.
        const std::string* bytes = &job.bytes;
        lock.unlock();
        std::string error;
        const bool ok = FileIO::WriteWholeFileAtomic(path, *bytes, &error);
        lock.lock();
        // Recorded under the same lock as the pop, so Flush cannot see an empty queue without the
        // matching completion.
        finished_.push_back(Finished{std::move(jobs_.front().done), ok, std::move(error)});
        jobs_.pop_front();
        landed_.notify_all();
    }
}

}  // namespace engine
