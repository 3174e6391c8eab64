#pragma once
// The ears of the game: the master volume every source is heard through (0 mutes everything).
namespace engine {

struct AudioListener {
    static inline float volume = 1.0f;
};

}  // namespace engine
