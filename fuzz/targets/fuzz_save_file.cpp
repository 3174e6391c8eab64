// The game-data save file ("Save.sav"): parsing any bytes, and a store that was read writes
// back to a file that reads as the same store.
#include "fuzz/FuzzTarget.h"
#include "game/savedata/SaveFileFormat.h"

using dirtline::SaveFileFormat;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(dirtline::fuzz::Text(data, size));
    const SaveFileFormat::Read read = SaveFileFormat::Parse(text, "Save.sav");
    if (read.kind != SaveFileFormat::Read::Kind::Values) return 0;
    std::string error;
    const auto bytes = SaveFileFormat::Serialize(read.values, &error);
    if (!bytes) dirtline::fuzz::Fail("a store that was read cannot be written: " + error);
    const SaveFileFormat::Read again = SaveFileFormat::Parse(*bytes, "Save.sav");
    if (again.kind != SaveFileFormat::Read::Kind::Values || again.values != read.values || !again.skipped.empty())
        dirtline::fuzz::Fail("a written store does not read back as itself");
    return 0;
}
