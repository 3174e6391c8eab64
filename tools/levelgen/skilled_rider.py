"""The skilled rider of the level checker: a bot that rides the way a good player does.

On the ground it pumps only while slower than the level's riding speed and lets go before every
kicker, so a take-off is met unpumped at about the speed the level was shaped for. In the air off
a kicker or a deck's edge (never off a bump it hopped by accident) it throws what the remaining
airtime allows (a spin when there is time for a full turn, then an air
trick from the stick: a looping whip on a long air, a held table on a short one, let go in time for
the trick's end to play out before the wheels touch), and leans closed-loop on the bike's reported
pitch to meet the ground at the slope it lands on. On a rail it holds the bike to the rail's slope
and pumps along it; on a manual pad it leans back and balances the manual on the back wheel.

The game plays only timed scripts, so the ride is found a step at a time (as the paced rider's
is): the script so far is played to the current frame, the report gives the bike's state there,
and the next inputs are decided and appended.
"""
from __future__ import annotations

import math
from dataclasses import dataclass

GRAVITY = 18.0
AXLE = 0.32          # the player's height over the ground when the wheels touch it
FRAME = 1.0 / 60.0
# How much higher over the ground the player is when its wheels touch a slope, per unit of the
# slope's gradient (about 0.6 m over a landing ramp of 32 degrees against 0.32 m on the flat).
SLOPE_CLEARANCE = 0.45


@dataclass
class Style:
    """What one attempt of the skilled rider dares: the margin of air it keeps after a trick's
    end, whether it spins, and the pitch it holds in a manual."""
    name: str = "steady"
    margin: float = 0.16       # seconds of air left over when a trick has ended
    spins: bool = True
    manual_pitch: float = 12.0  # degrees, nose up


STYLES = [Style("steady"), Style("bold", margin=0.1, manual_pitch=15.0)]

# Seconds of game time the tricks' clips take (clip length over the trick's speed and the
# controller's 1.1), from content/animations and the trick table.
TABLE_START, TABLE_END = 0.5 / (1.65 * 1.1), 0.95 * 0.4 / (1.55 * 1.1)
WHIP_START, WHIP_LOOP, WHIP_END = 0.55 / (1.9 * 1.1), 0.97 * 0.5 / (1.8 * 1.1), 0.95 * 0.3 / (1.8 * 1.1)
SPIN_TURN = 0.95     # a full turn from a standing start of the spin, with the spin held


def landing(ground, x: float, y: float, vx: float, vy: float) -> tuple:
    """Game seconds to touch-down on a ballistic flight, and the x there. On a slope the wheels
    reach the ground while the player is still higher over it than on the flat (a flight down a
    landing ramp runs nearly along it, so that height is worth a good part of a second)."""
    t = 0.0
    dt = 0.02
    while t < 6.0:
        t += dt
        px, py = x + vx * t, y + vy * t - GRAVITY * t * t / 2
        slope = (ground.height(px + 0.6) - ground.height(px - 0.6)) / 1.2
        if py - ground.height(px) < AXLE + SLOPE_CLEARANCE * abs(slope):
            return t, px
    return t, x + vx * t


def slope_deg(ground, x: float) -> float:
    return math.degrees(math.atan2(ground.height(x + 0.6) - ground.height(x - 0.6), 1.2))


def clamp(v: float, lo: float = -1.0, hi: float = 1.0) -> float:
    return max(lo, min(hi, v))


class SkilledRider:
    """Decides the inputs from the report of the ride so far. One instance rides one level."""

    def __init__(self, ground, target_speed: float, ramp_ahead, style: Style):
        self.ground = ground
        self.target = target_speed
        self.ramp_ahead = ramp_ahead
        self.style = style
        self.trick = None          # "table" or "whip" while the stick is held
        self.trick_started = 0.0   # game time the stick went out
        self.spin_turns = 0        # turns planned for this air's spin
        self.spin_passed = 0       # times the spin came back round past straight
        self.spin_released = False
        self.last_yaw = 0.0
        self.air_time = 0.0
        self.planned_air = False   # this air began off a kicker or a deck's edge

    def decide(self, p: dict, time_scale: float, game_time: float) -> tuple:
        """(controls, frames to the next decision). Controls: pump (bool), tilt (float), stick
        ((x, y) or None), spin (bool)."""
        x, y = p["position"][0], p["position"][1]
        vx, vy = p["velocity"][0], p["velocity"][1]
        speed = math.hypot(vx, vy)
        c = p["contacts"]
        wheels = c["frontWheel"] or c["backWheel"]
        pegs = c["frontPeg"] or c["backPeg"]
        pitch, rate = p["pitch"], p["pitchRate"]
        scale = max(time_scale, 0.05)
        controls = {"pump": False, "tilt": 0.0, "stick": None, "spin": False}

        if not p["isActive"]:
            controls["pump"] = True
            return controls, 6

        if p["grinding"] or (pegs and not wheels):
            # Balance along the rail and pump along it.
            want = self.rail_slope(x)
            controls["tilt"] = clamp(0.06 * (pitch - want) + 0.012 * rate)
            controls["pump"] = speed < self.target
            self.reset_air()
            return controls, 3

        if wheels:
            self.reset_air()
            pad = self.pad_ahead(x, max(vx, 1.0) * 0.7)
            if p["onManualPad"] or p["manualling"] or pad:
                # Lean back into the step onto the pad (the lean builds a pre-load that lifts the
                # nose once the wheels are off), land on the back wheel and balance the manual.
                want = self.style.manual_pitch + slope_deg(self.ground, x)
                if c["backWheel"] and not c["frontWheel"]:
                    controls["tilt"] = clamp(0.012 * (pitch - want) + 0.002 * rate)
                    return controls, 1
                else:
                    controls["tilt"] = -1.0 if pad or p["onManualPad"] else 0.0
                return controls, 2
            ramp = self.ramp_ahead(x, max(vx, 1.0) * 0.35 + 1.5)
            both = c["frontWheel"] and c["backWheel"]
            controls["pump"] = both and speed < self.target and not ramp
            # No lean with both wheels down: it only builds a pre-load that turns the bike later.
            return controls, 3 if ramp else 12

        # In the air.
        remaining, land_x = landing(self.ground, x, y, vx, vy)
        if self.air_time == 0.0:
            # Just off the ground: tricks only off a take-off meant for them (a kicker, a deck's
            # edge); a hop off a bump or the top of a climb is short and its landing is not
            # where a flight from a lip would put it.
            self.planned_air = self.takeoff_planned(x)
            # Off the lip: plan the spin for the whole flight.
            if self.planned_air and self.style.spins and remaining > SPIN_TURN + self.style.margin + 0.1:
                self.spin_turns = 2 if remaining > 2 * SPIN_TURN * 0.8 + self.style.margin + 0.2 else 1
        self.air_time += FRAME * scale

        yaw = p["yaw"]
        if p["isSpinning"] and self.last_yaw > 300 and yaw < 60:
            self.spin_passed += 1
        self.last_yaw = yaw
        if self.spin_turns and not self.spin_released:
            # Hold the spin until the last planned turn is past its far side; let go and it
            # stops by itself when it comes round straight. Once let go, it is never pressed
            # again in this air.
            if self.spin_passed >= self.spin_turns - 1 and p["isSpinning"] and 200 < yaw < 340:
                self.spin_released = True
            controls["spin"] = not self.spin_released

        # The air trick.
        if p["canTrick"] and self.planned_air and self.trick is None and not p["isTricking"]:
            if remaining > WHIP_START + WHIP_END + WHIP_LOOP + self.style.margin:
                self.trick, self.trick_started = "whip", game_time
            elif remaining > TABLE_START + TABLE_END + self.style.margin:
                self.trick, self.trick_started = "table", game_time
        if self.trick == "whip":
            # Let go while a whole loop and the end still fit.
            if remaining > WHIP_LOOP + WHIP_END + self.style.margin:
                controls["stick"] = (1.0, 0.05)
        elif self.trick == "table":
            held = game_time - self.trick_started
            if remaining > TABLE_END + self.style.margin or held < TABLE_START:
                controls["stick"] = (0.0, 1.0)

        # Lean for the landing: the pitch of the ground where the flight comes down (never more
        # than a landing ramp's slope: a flight that ends on a wall is lost anyway), nose up a
        # little for a landing on a manual pad.
        want = clamp(slope_deg(self.ground, land_x), -32.0, 20.0)
        if self.pad_at(land_x):
            want += self.style.manual_pitch
        controls["tilt"] = clamp(0.04 * (pitch - want) + 0.005 * rate)
        frames = 2 if remaining < 0.5 or self.pad_at(land_x) else 4
        return controls, max(1, int(frames * scale + 0.5))

    def takeoff_planned(self, x: float) -> bool:
        """Whether the ground just behind climbed like a kicker, or falls away under the bike
        like a deck's edge."""
        if self.ramp_ahead(x - 4.0, 4.5):
            return True
        behind = self.ground.height(x - 2.5)
        return behind - min(self.ground.height(x + d * 0.5) for d in range(7)) > 0.5

    def pad_at(self, x: float) -> bool:
        return any(x0 <= x <= x1 for x0, x1 in self.ground.pads)

    def pad_ahead(self, x: float, reach: float) -> bool:
        return any(x < x0 <= x + reach for x0, _ in self.ground.pads)

    def rail_slope(self, x: float) -> float:
        for r in self.ground.rails:
            (x0, y0), (x1, y1) = r["from"], r["to"]
            if x0 - 1.0 <= x <= x1 + 1.0:
                return math.degrees(math.atan2(y1 - y0, x1 - x0))
        return 0.0

    def reset_air(self) -> None:
        self.trick = None
        self.spin_turns = 0
        self.spin_passed = 0
        self.spin_released = False
        self.last_yaw = 0.0
        self.air_time = 0.0
        self.planned_air = False
