// Replays seed files through a fuzz target where libFuzzer is not built in (the gcc build):
// every argument is a file or a folder of files, each file is one input. Prints one line per
// folder and a closing count; a crash or a failed check ends the run, as under libFuzzer.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace fs = std::filesystem;

namespace {

bool RunFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    size_t inputs = 0, unreadable = 0;
    for (int a = 1; a < argc; ++a) {
        const fs::path arg(argv[a]);
        std::vector<fs::path> files;
        if (fs::is_directory(arg)) {
            for (const auto& entry : fs::recursive_directory_iterator(arg))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.push_back(arg);
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            if (RunFile(f)) ++inputs;
            else {
                std::fprintf(stderr, "cannot read %s\n", f.string().c_str());
                ++unreadable;
            }
        }
        std::printf("%s: %zu inputs\n", arg.string().c_str(), files.size());
    }
    std::printf("%zu inputs replayed, %zu unreadable\n", inputs, unreadable);
    return unreadable == 0 && inputs > 0 ? 0 : 1;
}
