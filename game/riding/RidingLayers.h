#pragma once
// The physics layers the riding code tells surfaces and bike parts apart by.
namespace dirtline::ridingLayers {

inline constexpr int Grind = 9;                // rails and ledges the pegs grind on
inline constexpr int Ground = 13;              // ground, including the terrain polygons
inline constexpr int RailSideCrash = 14;       // objects beside a rail that throw the rider off
inline constexpr int FrontGrindDetection = 16; // the front wheel's grind-detection collider
inline constexpr int ManualPad = 18;           // ground on which manuals start quickly
inline constexpr int BackGrindDetection = 19;  // the back wheel's grind-detection collider
inline constexpr int PegContact = 17;          // the pegs' solid contacts, which rest on grind surfaces
inline constexpr int Bike = 8;                 // the riding body's own colliders (wheels, frame)
inline constexpr int RailSideVolume = 20;      // the volume around the bike that meets rail-side objects only

}  // namespace dirtline::ridingLayers
