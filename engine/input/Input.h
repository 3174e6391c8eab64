#pragma once
// The current frame's input, as components ask for it:
//   if (engine::Input::GetButton("Pump")) ...   if (engine::Input::GetKeyUp("escape")) ...
// Answers come from the InputFrame of the running runtime's input service.
#include <string_view>
#include <vector>

#include "engine/input/InputFrame.h"

namespace engine {

struct Input {
    static bool GetKey(std::string_view key);
    static bool GetKeyDown(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    // Named buttons and axes must exist in the input configuration; an unknown name is logged once.
    static bool GetButton(std::string_view button);
    static bool GetButtonDown(std::string_view button);
    static bool GetButtonUp(std::string_view button);
    static float GetAxis(std::string_view axis);
    static const std::vector<Touch>& touches();
    static int touchCount();
    static glm::vec3 acceleration();
    static bool backKeyUp();
    static const InputFrame& frame();
};

}  // namespace engine
