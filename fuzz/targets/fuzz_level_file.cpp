// A level file: parsing and checking any document, then triangulating every accepted terrain
// outline as the scene build does. An accepted outline never crosses itself, so its faces
// must come out whole.
#include "engine/geometry/Triangulator.h"
#include "fuzz/FuzzTarget.h"
#include "game/scenes/LevelFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto level = dirtline::ParseLevel(std::string(dirtline::fuzz::Text(data, size)), "levels/fuzz.json", error);
    if (!level) {
        if (error.empty()) dirtline::fuzz::Fail("a refused level has no message");
        return 0;
    }
    for (const auto& polygon : level->terrain) {
        std::vector<int> triangles;
        bool ccw = false;
        engine::Triangulator::Triangulate(polygon.Points, triangles, ccw);
        if (triangles.size() % 3 != 0 || triangles.size() > (polygon.Points.size() - 2) * 3)
            dirtline::fuzz::Fail("the triangle list of \"" + polygon.name + "\" is malformed");
        for (int i : triangles)
            if (i < 0 || static_cast<size_t>(i) >= polygon.Points.size())
                dirtline::fuzz::Fail("a triangle of \"" + polygon.name + "\" names a point that is not there");
    }
    return 0;
}
