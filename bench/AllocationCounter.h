#pragma once
// Counts heap allocations of the whole program (C++ and C alike) by standing in for malloc and
// its kin and passing on to the C library's own. Include it in exactly one source file of a
// benchmark program; read heapAllocations before and after the work to count.
//
// To find where they come from, a program sets traceAllocations around the work it wants
// explained (bench::TraceScope does it when DIRTLINE_ALLOC_TRACE=N is set in the environment):
// every allocation made then prints its call stack to stderr as "alloc" followed by one
// "  <object file>+0x<offset>" line per frame, which bench/alloc_stacks.py groups and names.
// With classifyAllocations on, allocations made on the thread that turned it on with a frame
// inside the GL driver (Mesa's libGL, gallium, LLVM) are counted in driverAllocations, and
// those of every other thread (the driver's rasteriser threads, the audio mixer) in
// otherThreadAllocations without walking their stacks, so the game's own main-thread
// allocations can be told from the rest.
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace bench {
inline std::atomic<long> heapAllocations{0};
inline std::atomic<long> driverAllocations{0};
inline std::atomic<long> otherThreadAllocations{0};
inline std::atomic<bool> traceAllocations{false};
inline std::atomic<bool> classifying{false};
inline pthread_t classifyingThread{};
inline thread_local bool insideHook = false;  // the stack walk itself may allocate

inline bool InDriver(const char* file) {
    if (!file) return false;
    const char* base = std::strrchr(file, '/');
    base = base ? base + 1 : file;
    for (const char* part : {"libGL", "libEGL", "libgallium", "libglapi", "libLLVM", "_dri.so", "libgbm", "libdrm"})
        if (std::strstr(base, part)) return true;
    return false;
}

inline void WriteAll(const char* text, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(2, text, n);
        if (w <= 0) return;
        text += w;
        n -= static_cast<size_t>(w);
    }
}

// Called for every allocation; walks the stack only when asked to.
inline void Explain() {
    const bool trace = traceAllocations.load(std::memory_order_relaxed);
    const bool classify = classifying.load(std::memory_order_acquire);
    if ((!trace && !classify) || insideHook) return;
    if (classify && !pthread_equal(pthread_self(), classifyingThread)) {
        otherThreadAllocations.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    insideHook = true;
    void* frames[40];
    const int n = backtrace(frames, 40);
    bool driver = false;
    char line[512];
    if (trace) WriteAll("alloc\n", 6);
    for (int i = 1; i < n; ++i) {  // past the stand-in itself
        Dl_info info{};
        const bool known = dladdr(frames[i], &info) != 0 && info.dli_fname;
        if (known && InDriver(info.dli_fname)) driver = true;
        if (trace) {
            const auto offset = known ? static_cast<const char*>(frames[i]) - static_cast<const char*>(info.dli_fbase) : 0;
            const int len = std::snprintf(line, sizeof line, "  %s+0x%lx\n", known ? info.dli_fname : "?",
                                          static_cast<unsigned long>(offset));
            if (len > 0) WriteAll(line, static_cast<size_t>(len) < sizeof line ? static_cast<size_t>(len) : sizeof line - 1);
        }
    }
    if (driver) driverAllocations.fetch_add(1, std::memory_order_relaxed);
    insideHook = false;
}

// Turns the classification on for allocations of the calling thread, or off.
inline void Classify(bool on) {
    if (on) classifyingThread = pthread_self();
    classifying.store(on, std::memory_order_release);
}

inline void Count() {
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
    Explain();
}

// Traces the allocations of its lifetime when DIRTLINE_ALLOC_TRACE is set, for the first N
// scopes of the run (DIRTLINE_ALLOC_TRACE=N; 1000 when it is not a number).
inline long TraceScopesLeft() {
    static long left = [] {
        const char* v = std::getenv("DIRTLINE_ALLOC_TRACE");
        if (!v) return 0L;
        const long n = std::strtol(v, nullptr, 10);
        return n > 0 ? n : 1000L;
    }();
    return left > 0 ? left-- : 0;
}

struct TraceScope {
    bool on = TraceScopesLeft() > 0;
    TraceScope() {
        if (on) traceAllocations.store(true);
    }
    ~TraceScope() {
        if (on) traceAllocations.store(false);
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;
};
}  // namespace bench

extern "C" {
void* malloc(size_t size) {
    void* p = __libc_malloc(size);
    bench::Count();
    return p;
}
void* calloc(size_t count, size_t size) {
    void* p = __libc_calloc(count, size);
    bench::Count();
    return p;
}
void* realloc(void* p, size_t size) {
    void* q = __libc_realloc(p, size);
    bench::Count();
    return q;
}
void* memalign(size_t alignment, size_t size) {
    void* p = __libc_memalign(alignment, size);
    bench::Count();
    return p;
}
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
