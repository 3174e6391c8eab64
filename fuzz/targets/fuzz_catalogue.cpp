// The level catalogue: any document is read or refused with a CatalogueError, nothing else.
#include "fuzz/FuzzTarget.h"
#include "game/progression/LevelCatalogue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        dirtline::LevelCatalogue::Parse(std::string(dirtline::fuzz::Text(data, size)), "catalogue.json");
    } catch (const dirtline::CatalogueError&) {
    }
    return 0;
}
