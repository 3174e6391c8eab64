// An animation clip file: parsed or refused with a message.
#include "engine/animation/AnimationClipLoader.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto clip = engine::AnimationClipLoader::Parse(std::string(dirtline::fuzz::Text(data, size)), &error);
    if (!clip && error.empty()) dirtline::fuzz::Fail("a refused clip has no message");
    return 0;
}
