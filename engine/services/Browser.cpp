/*
 * Lets an address through to the system only after a check of its form; refusals and headless runs
 * end in the log instead. The function that finally opens it sits in one process-wide slot, which
 * starts as the SDL call and can be swapped at run time.
 */
#include "engine/services/Browser.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

bool SdlOpen(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning("Browser", "cannot open " + url + ": " + SDL_GetError());
    return false;
}

// The device's browser is one per process.
Browser::Opener& CurrentOpener() {
    static Browser::Opener opener = SdlOpen;
    return opener;
}

}  // namespace

bool Browser::IsWebAddress(std::string_view url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t schemeEnd = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (schemeEnd == 0 || url.size() <= schemeEnd) return false;
    // A host must follow, and nothing in the address may be a space or a control character.
    if (url[schemeEnd] == '/' || url[schemeEnd] == '?' || url[schemeEnd] == '#') return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control characters.
    return std::none_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
    });
}

bool Browser::OpenURL(std::string_view url) {
    std::string address(url);
    if (!IsWebAddress(url)) {
        Log::Warning("Browser", "not a web address, not opened: \"" + address + "\"");
        return false;
    }
    if (Application::isHeadless) {
        Log::Info("Browser", "would open " + address);
        return true;
    }
    Log::Info("Browser", "opening " + address);
    return CurrentOpener()(address);
}

// An empty opener puts the SDL one back, so the slot never holds a function that would throw when
// called.
void Browser::SetOpener(Opener opener) { CurrentOpener() = opener ? std::move(opener) : Opener(SdlOpen); }

}  // namespace engine
