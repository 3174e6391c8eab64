#pragma once
// Process-wide facts about the running application.
#include <string>

namespace engine {

struct Application {
    static inline int targetFrameRate = -1;          // -1: as fast as the display allows
    static inline bool isEditor = false;             // there is no editor; kept for the game's checks
    static inline bool isDevelopmentBuild =
#ifdef NDEBUG
        false;
#else
        true;
#endif
    static inline std::string persistentDataPath;    // the data folder, set at start-up
    static inline bool isHeadless = false;
    static inline bool isPlaying = true;             // the game is running (not authoring content)
};

}  // namespace engine
