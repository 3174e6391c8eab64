#pragma once
// How AddForce and its relatives read their vector. Everything added between two physics steps
// accumulates and acts at the next step; nothing changes the velocity at the moment of the call.
namespace engine {

enum class ForceMode {
    Force,           // newtons: continuous for one step, scaled by the step and by 1 / mass
    Acceleration,    // m/s²: continuous for one step, scaled by the step only (mass-independent)
    Impulse,         // N·s: one kick, scaled by 1 / mass
    VelocityChange,  // m/s: one kick, mass-independent
};

}  // namespace engine
