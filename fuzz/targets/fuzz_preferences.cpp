// The platform preference file: loading any bytes from disk, and a store that was read saves
// to a file that loads as the same store.
#include "engine/platform/PreferenceStore.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dirtline::fuzz::ClearScratchFolder();
    const std::string path = dirtline::fuzz::WriteScratchFile("prefs.json", dirtline::fuzz::Text(data, size));
    engine::PreferenceStore store(path);
    if (!store.Load()) return 0;
    const std::string text = store.Serialize();
    const std::string again = dirtline::fuzz::WriteScratchFile("again.json", text);
    engine::PreferenceStore reread(again);
    if (!reread.Load() || reread.Serialize() != text)
        dirtline::fuzz::Fail("a saved preference file does not load as the same store");
    return 0;
}
