// A replay file (kept best runs, saved runs, files given on the command line): read or refused
// with a message. Each input is tried as it is and again sealed with a checksum that matches,
// so the fields behind the checksum are reached too. An accepted replay writes back to bytes
// that read as the same replay.
#include "fuzz/FuzzTarget.h"
#include "game/replay/ReplayFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using dirtline::ReplayFile;
    const std::string raw(dirtline::fuzz::Text(data, size));
    for (const std::string& bytes : {raw, ReplayFile::Reseal(raw)}) {
        std::string error;
        const auto replay = ReplayFile::Decode(bytes, "fuzz.replay", error);
        if (!replay) {
            if (error.empty()) dirtline::fuzz::Fail("a refused replay has no message");
            continue;
        }
        std::string again;
        const auto reread = ReplayFile::Decode(ReplayFile::Encode(*replay), "written.replay", again);
        if (!reread) dirtline::fuzz::Fail("a replay written back is refused: " + again);
        if (!(*reread == *replay)) dirtline::fuzz::Fail("a replay written back reads as another replay");
    }
    return 0;
}
