#pragma once
// What every fuzz target shares. A target is one reader of untrusted input fed arbitrary
// bytes: it must return (never crash, hang, leak or throw past the reader) and whatever it
// accepts must hold together. The same target source is linked with libFuzzer's driver in the
// clang fuzz build, or with CorpusRunner's main, which replays every file of the seed corpus
// as a plain test.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional: runs once before the first input.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace dirtline::fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A folder of this process's own, made on first use and removed at exit.
const std::string& ScratchFolder();
// Writes the bytes to a file in the scratch folder (replacing it) and returns its path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);
// Removes everything in the scratch folder.
void ClearScratchFolder();
// Stops the run as a finding: a reader accepted something that does not hold together.
[[noreturn]] void Fail(const std::string& what);
// Silences the engine log's echo to standard error (the readers log every refusal).
void QuietLog();

}  // namespace dirtline::fuzz
