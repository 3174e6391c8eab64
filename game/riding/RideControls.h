#pragma once
// The control values the bike reads every frame and every physics step, and the restart
// request it takes once. The input manager fills them from touch, tilt, keys or a script; the
// riding only reads them, so it needs nothing of where they come from.
namespace dirtline {

class RideControls {
public:
    bool pumpCtrl = false;
    bool pumpHeldForTime = false;  // held 0.6 s before take-off and still held
    float leanCtrl = 0.0f;         // positive when the device is tilted right
    bool shouldBoost = false;
    bool shouldRacer = false;
    bool restartCtrl = false;

    // A restart raised by the controls or by a panel button, handed to the bike once.
    virtual bool TakeRestartRequest() = 0;

protected:
    RideControls() = default;
    RideControls(const RideControls&) = default;
    RideControls& operator=(const RideControls&) = default;
    ~RideControls() = default;
};

}  // namespace dirtline
