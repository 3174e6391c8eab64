// A tutorial lesson file: parsed or refused with a message.
#include "fuzz/FuzzTarget.h"
#include "game/scenes/TutorialScene.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto lesson = dirtline::ParseTutorial(std::string(dirtline::fuzz::Text(data, size)), "tutorials/fuzz.json", error);
    if (!lesson && error.empty()) dirtline::fuzz::Fail("a refused lesson has no message");
    return 0;
}
