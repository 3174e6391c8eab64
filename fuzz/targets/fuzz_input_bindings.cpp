// The input bindings file (content/input.json): parsed or refused with a message.
#include "engine/input/InputBindings.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto bindings = engine::InputBindings::Parse(std::string(dirtline::fuzz::Text(data, size)), error);
    if (!bindings && error.empty()) dirtline::fuzz::Fail("refused bindings have no message");
    return 0;
}
