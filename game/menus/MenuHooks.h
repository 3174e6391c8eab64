#pragma once
// What the menus ask of the parts of the game that sit beside them: the menu music, the
// scene's ambience and the game-services views. Each part installs its calls when it starts;
// an empty call means that part is not running, and the menu carries on without it.
#include <functional>
#include <string>

namespace dirtline {

struct MenuHooks {
    // Menu music.
    static inline std::function<bool()> menuMusicPlaying;
    static inline std::function<void()> fadeInMenuMusic;         // starts it with a fade if it is not playing
    static inline std::function<void()> stopMenuMusicImmediate;  // stops it at once
    static inline std::function<void()> stopMenuMusic;           // fades it out before a level
    // The menu scene's own ambience.
    static inline std::function<void()> startAmbience;
    static inline std::function<void()> stopAmbience;
    // Game services.
    static inline std::function<bool()> isSignedIn;
    static inline std::function<void(std::function<void(bool)>)> signIn;  // callback(success)
    static inline std::function<void()> showAchievements;
    // A leaderboard by identifier (all time); an empty identifier shows every leaderboard.
    static inline std::function<void(const std::string&)> showLeaderboard;

    static void Clear() {
        menuMusicPlaying = {};
        fadeInMenuMusic = stopMenuMusicImmediate = stopMenuMusic = {};
        startAmbience = stopAmbience = {};
        isSignedIn = {};
        signIn = {};
        showAchievements = {};
        showLeaderboard = {};
    }
};

}  // namespace dirtline
