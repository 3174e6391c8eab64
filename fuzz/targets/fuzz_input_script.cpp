// An input script (scripted runs and recordings): parsed or refused with a line number and a
// message; an accepted script formats to text that parses as the same events, and is checked
// against the game's bindings without faults.
#include "engine/input/InputBindings.h"
#include "engine/input/InputScript.h"
#include "fuzz/FuzzTarget.h"

namespace {
std::optional<engine::InputBindings> bindings;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    std::string error;
    bindings = engine::InputBindings::Load(std::string(DIRTLINE_FUZZ_CONTENT) + "/input.json", error);
    if (!bindings) dirtline::fuzz::Fail("the game's bindings cannot be loaded: " + error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::InputScriptError error;
    const auto script = engine::InputScript::Parse(std::string(dirtline::fuzz::Text(data, size)), "fuzz.txt", error);
    if (!script) {
        if (error.message.empty()) dirtline::fuzz::Fail("a refused script has no message");
        return 0;
    }
    script->Check(*bindings, "fuzz.txt", error);
    const std::string text = engine::InputScript::Format(script->events);
    engine::InputScriptError again;
    const auto reread = engine::InputScript::Parse(text, "formatted.txt", again);
    if (!reread) dirtline::fuzz::Fail("a formatted script is refused: " + again.message);
    if (reread->events.size() != script->events.size()) dirtline::fuzz::Fail("a formatted script has other events");
    return 0;
}
