#pragma once
// Opens web pages in the device's browser. Only http and https addresses are opened; others
// are refused with a warning. Headless runs log the address and open nothing.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Browser {
public:
    // True when the address was handed to the browser (or, headless, logged as if it were).
    static bool OpenURL(std::string_view url);
    static bool IsWebAddress(std::string_view url);
    // What hands an address to the system; SDL_OpenURL unless replaced (tests).
    using Opener = std::function<bool(const std::string&)>;
    static void SetOpener(Opener opener);
};

}  // namespace engine
