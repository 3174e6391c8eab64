#pragma once
// Game time as the components read it. The runtime writes these at the start of every frame
// (and during fixed steps, where deltaTime is the fixed step and time is the fixed-step clock).
namespace engine {

struct Time {
    static inline float time = 0.0f;                 // scaled seconds since start
    static inline float deltaTime = 0.0f;            // scaled seconds of this frame
    static inline float unscaledTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float realtimeSinceStartup = 0.0f;
    static inline float timeScale = 1.0f;            // written by the game; read at the next frame
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline float fixedTime = 0.0f;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    // Precise clocks behind the float views; sequences and invokes schedule against these.
    static inline double timeExact = 0.0;
    static inline double realtimeExact = 0.0;

    static void Reset() {
        time = deltaTime = unscaledTime = unscaledDeltaTime = realtimeSinceStartup = fixedTime = 0.0f;
        timeScale = 1.0f;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.0f / 3.0f;
        frameCount = 0;
        inFixedTimeStep = false;
        timeExact = realtimeExact = 0.0;
    }
};

}  // namespace engine
