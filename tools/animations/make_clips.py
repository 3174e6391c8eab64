#!/usr/bin/env python3
"""Makes the rider-and-bike clips in content/animations/ from a few authored poses per clip.

The skeleton below is the rig that game/scenes/PlayerRig.cpp builds (rig space: +x along the
ride, +y up, +z away from the camera, origin between the axles). Poses set the bike's parts and
the rider's spine by angle and put hands and feet on targets (grips, pedals, seat or a point
near the body) by two-bone reaching, so hands stay on the bars and feet on the pedals while the
body moves. Each clip is sampled at 30 frames a second into linear keys.

    python3 tools/animations/make_clips.py            # writes content/animations/*.json
    python3 tools/animations/make_clips.py --rig      # prints the rest pose for PlayerRig.cpp
"""
import json
import math
import os
import sys

# ---------------------------------------------------------------- vector and rotation maths
# Quaternions are (w, x, y, z); Euler angles are degrees applied about z, then x, then y.

def add(a, b): return tuple(x + y for x, y in zip(a, b))
def sub(a, b): return tuple(x - y for x, y in zip(a, b))
def mul(a, s): return tuple(x * s for x in a)
def dot(a, b): return sum(x * y for x, y in zip(a, b))
def cross(a, b): return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
def length(a): return math.sqrt(dot(a, a))
def norm(a):
    l = length(a)
    return mul(a, 1.0 / l) if l > 1e-12 else (0.0, 0.0, 0.0)
def lerp(a, b, u): return tuple(x + (y - x) * u for x, y in zip(a, b))

def qmul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)

def qconj(q): return (q[0], -q[1], -q[2], -q[3])

def qrot(q, v):
    p = qmul(qmul(q, (0.0,) + tuple(v)), qconj(q))
    return p[1:]

def axis_angle(axis, deg):
    a = math.radians(deg) / 2
    n = norm(axis)
    return (math.cos(a),) + mul(n, math.sin(a))

def euler(e):
    return qmul(axis_angle((0, 1, 0), e[1]), qmul(axis_angle((1, 0, 0), e[0]), axis_angle((0, 0, 1), e[2])))

def to_euler(q):
    w, x, y, z = q
    # Rotation matrix of q (row, column), R = Ry Rx Rz.
    r12 = 2 * (y * z - w * x)
    r02 = 2 * (x * z + w * y)
    r22 = 1 - 2 * (x * x + y * y)
    r10 = 2 * (x * y + w * z)
    r11 = 1 - 2 * (x * x + z * z)
    r20 = 2 * (x * z - w * y)
    r00 = 1 - 2 * (y * y + z * z)
    sx = max(-1.0, min(1.0, -r12))
    ex = math.asin(sx)
    if abs(sx) < 0.9999995:
        ey = math.atan2(r02, r22)
        ez = math.atan2(r10, r11)
    else:
        ez = 0.0
        ey = math.atan2(-r20, r00)
    return (math.degrees(ex), math.degrees(ey), math.degrees(ez))

def between(u, v):
    """The shortest rotation taking direction u to direction v."""
    u, v = norm(u), norm(v)
    d = dot(u, v)
    if d < -0.999999:
        axis = cross(u, (1, 0, 0))
        if length(axis) < 1e-6: axis = cross(u, (0, 1, 0))
        return axis_angle(axis, 180)
    c = cross(u, v)
    q = (1 + d,) + c
    l = math.sqrt(dot(q, q))
    return tuple(x / l for x in q)

class Frame:
    """A world pose: position and rotation."""
    def __init__(self, p=(0.0, 0.0, 0.0), q=(1.0, 0.0, 0.0, 0.0)):
        self.p, self.q = tuple(p), tuple(q)
    def child(self, local_p, local_q=(1.0, 0.0, 0.0, 0.0)):
        return Frame(add(self.p, qrot(self.q, local_p)), qmul(self.q, local_q))
    def point(self, local_p): return add(self.p, qrot(self.q, local_p))
    def to_local_dir(self, world_d): return qrot(qconj(self.q), world_d)

# ---------------------------------------------------------------- the rig
GROUND_Y = -0.3
REAR_AXLE = (-0.5, 0.0, 0.0)
FRONT_AXLE = (0.5, 0.0, 0.0)
BOTTOM_BRACKET = (-0.08, 0.02, 0.0)
HEAD_TOP = (0.30, 0.40, 0.0)
HEAD_BOTTOM = (0.36, 0.24, 0.0)
STEER_TILT = math.degrees(math.atan2(HEAD_BOTTOM[0] - HEAD_TOP[0], HEAD_TOP[1] - HEAD_BOTTOM[1]))
GRIP = (0.22, 0.68, 0.26)          # right grip; the left one mirrors z
SEAT = (-0.26, 0.47, 0.0)
CRANK = 0.17
PEDAL_Z = 0.13

HIP = (-0.08, 0.82, 0.0)           # HipControl in rig space
SPINE_LOWER = (0.0, 0.05, 0.0)
SPINE_UPPER = (0.19, 0.16, 0.0)
NECK = (0.15, 0.12, 0.0)
HEAD = (0.07, 0.10, 0.0)
SHOULDER = (0.10, 0.09, 0.19)      # right; from SpineUpper
HIP_JOINT = (0.0, -0.03, 0.10)     # right; from HipControl
UPPER_ARM, FOREARM = 0.27, 0.26
THIGH, SHIN = 0.42, 0.42
FOOT = (0.09, -0.07, 0.0)          # ankle to the ball of the foot
ELBOW_HINT = (-0.7, -0.2, 0.6)     # elbows bend back and out (z mirrored per side)
KNEE_HINT = (1.0, 0.1, 0.25)       # knees bend forward and a little out

TILT_Q = euler((0, 0, STEER_TILT))
UNTILT_Q = euler((0, 0, -STEER_TILT))

BIKE = "Bike"
STEER = BIKE + "/bike_mdl:SteeringAxis"
BARS = STEER + "/bike_mdl:Bars"
FRAME = STEER + "/bike_mdl:Frame"
FRONT_HUB = BARS + "/bike_mdl:FrontHub"
FRONT_WHEEL = FRONT_HUB + "/bike_mdl:FrontWheel"
REAR_HUB = FRAME + "/bike_mdl:RearHub"
REAR_WHEEL = REAR_HUB + "/bike_mdl:RearWheel"
CRANK_HUB = FRAME + "/bike_mdl:CrankHub"
CRANKS = CRANK_HUB + "/bike_mdl:Cranks"
RIDER = "Rider"
PLACEMENT = RIDER + "/PlacementControl"
HIPC = PLACEMENT + "/HipControl"
SPL = HIPC + "/SpineLower"
SPU = SPL + "/SpineUpper"
NECKP = SPU + "/Neck"
HEADP = NECKP + "/Head"

def side_name(side): return "Left" if side < 0 else "Right"
def arm_paths(side):
    s = side_name(side)
    upper = SPU + "/" + s + "UpperArm"
    fore = upper + "/" + s + "Forearm"
    return upper, fore, fore + "/" + s + "Hand"
def leg_paths(side):
    s = side_name(side)
    thigh = HIPC + "/" + s + "Thigh"
    shin = thigh + "/" + s + "Shin"
    foot = shin + "/" + s + "Foot"
    return thigh, shin, foot, foot + "/" + s + "FootBall"

def mirror(v, side): return (v[0], v[1], v[2] * side)

def two_bone(root, target, l1, l2, hint):
    """The middle joint of a two-bone limb reaching from root towards target."""
    d = sub(target, root)
    dist = length(d)
    dist = max(abs(l1 - l2) + 1e-4, min(l1 + l2 - 1e-4, dist))
    u = norm(d)
    along = (l1 * l1 - l2 * l2 + dist * dist) / (2 * dist)
    h = math.sqrt(max(0.0, l1 * l1 - along * along))
    v = norm(sub(hint, mul(u, dot(hint, u))))
    end = add(root, mul(u, dist))
    return add(add(root, mul(u, along)), mul(v, h)), end

# ---------------------------------------------------------------- poses
REST = dict(
    bike_pos=(0, 0, 0), bike_rot=(0, 0, 0), bike_rot_x=0.0, bike_pivot=(0.1, 0.45, 0.0),
    bars=0.0, frame=0.0, crank=0.0, decade=0.0,
    hip=(0, 0, 0), hip_rot=(0, 0, 0),
    spine_lower=(0, 0, 0), spine_upper=(0, 0, 0), neck=(0, 0, 0), head=(0, 0, 0),
    lhand=("grip", (0, 0, 0)), rhand=("grip", (0, 0, 0)),
    lfoot=("pedal", (0, 0, 0)), rfoot=("pedal", (0, 0, 0)),
)

def P(**kw):
    p = dict(REST)
    p.update(kw)
    return p

class Rig:
    """World frames of every part for one pose."""
    def __init__(self, pose):
        self.pose = pose
        root = Frame()
        piv = pose["bike_pivot"]
        br = pose["bike_rot"]
        bq = euler((br[0] + pose["bike_rot_x"], br[1], br[2]))  # bike_rot_x: the bike flip's turn
        bike_p = add(pose["bike_pos"], sub(piv, qrot(bq, piv)))
        self.frames = {}
        f = self.frames
        f[BIKE] = root.child(bike_p, bq)
        f[STEER] = f[BIKE].child(HEAD_TOP, TILT_Q)
        f[BARS] = f[STEER].child((0, 0, 0), euler((0, pose["bars"], 0)))
        f[FRAME] = f[STEER].child((0, 0, 0), euler((0, pose["frame"], 0)))
        f[FRONT_HUB] = f[BARS].child(qrot(UNTILT_Q, sub(FRONT_AXLE, HEAD_TOP)), UNTILT_Q)
        f[FRONT_WHEEL] = f[FRONT_HUB].child((0, 0, 0), euler((0, 90, 0)))
        f[REAR_HUB] = f[FRAME].child(qrot(UNTILT_Q, sub(REAR_AXLE, HEAD_TOP)), UNTILT_Q)
        f[REAR_WHEEL] = f[REAR_HUB].child((0, 0, 0), euler((0, 180, 0)))
        f[CRANK_HUB] = f[FRAME].child(qrot(UNTILT_Q, sub(BOTTOM_BRACKET, HEAD_TOP)), UNTILT_Q)
        f[CRANKS] = f[CRANK_HUB].child((0, 0, 0), euler((0, 0, -pose["crank"])))
        # Rider: the decade turns the whole rider about the steering axis.
        dq = axis_angle(qrot(TILT_Q, (0, 1, 0)), pose["decade"])
        place_p = sub(HEAD_TOP, qrot(dq, HEAD_TOP))
        f[RIDER] = root.child((0, 0, 0))
        f[PLACEMENT] = f[RIDER].child(place_p, dq)
        f[HIPC] = f[PLACEMENT].child(add(HIP, pose["hip"]), euler(pose["hip_rot"]))
        f[SPL] = f[HIPC].child(SPINE_LOWER, euler(pose["spine_lower"]))
        f[SPU] = f[SPL].child(SPINE_UPPER, euler(pose["spine_upper"]))
        f[NECKP] = f[SPU].child(NECK, euler(pose["neck"]))
        f[HEADP] = f[NECKP].child(HEAD, euler(pose["head"]))
        self.locals = {}
        for side in (-1, 1):
            self.reach_arm(side)
            self.reach_leg(side)

    # Targets ---------------------------------------------------------------
    def grip(self, side): return self.frames[BARS].point(qrot(qconj(TILT_Q), sub(mirror(GRIP, side), HEAD_TOP)))
    def pedal(self, side):
        # The left pedal leads; the right one is half a turn behind.
        return self.frames[CRANKS].point((CRANK * -side, 0.03, PEDAL_Z * side))
    def seat(self): return self.frames[FRAME].point(qrot(qconj(TILT_Q), sub(SEAT, HEAD_TOP)))
    def shoulder(self, side): return self.frames[SPU].point(mirror(SHOULDER, side))
    def hip_joint(self, side): return self.frames[HIPC].point(mirror(HIP_JOINT, side))

    def target(self, goal, side):
        kind, off = goal
        off = mirror(off, side) if kind in ("shoulder", "hipjoint", "hip") else off
        if kind == "grip": base = self.grip(side)
        elif kind == "othergrip": base = self.grip(-side)
        elif kind == "pedal": base = self.pedal(side)
        elif kind == "seat": base = self.seat()
        elif kind == "shoulder": base = self.shoulder(side)
        elif kind == "hipjoint": base = self.hip_joint(side)
        elif kind == "hip": base = self.frames[HIPC].p
        elif kind == "ground": return (off[0], GROUND_Y + off[1], off[2])
        else: raise ValueError(kind)
        return add(base, off)

    def chain(self, parent, bones, points):
        """Local rotations turning each bone (rest offset to its child) towards the next point."""
        frame = parent
        for (path, child_offset), a, b in zip(bones, points[:-1], points[1:]):
            local = between(child_offset, frame.to_local_dir(sub(b, a)))
            frame = Frame(a, qmul(frame.q, local))
            self.frames[path] = frame
            self.locals[path] = local
        return frame

    def reach_arm(self, side):
        upper, fore, hand = arm_paths(side)
        p = self.pose["lhand" if side < 0 else "rhand"]
        t = self.target(p, side) if isinstance(p[0], str) else self.target(("shoulder", p), side)
        sh = self.shoulder(side)
        hint = qrot(self.frames[SPU].q, mirror(ELBOW_HINT, side))
        elbow, wrist = two_bone(sh, t, UPPER_ARM, FOREARM, hint)
        rest_elbow, rest_wrist = REST_POINTS[side]["elbow"], REST_POINTS[side]["wrist"]
        rest_sh = REST_POINTS[side]["shoulder"]
        last = self.chain(self.frames[SPU], [(upper, sub(rest_elbow, rest_sh)), (fore, sub(rest_wrist, rest_elbow))],
                          [sh, elbow, wrist])
        self.frames[hand] = Frame(wrist, last.q)
        self.locals[hand] = (1.0, 0.0, 0.0, 0.0)

    def reach_leg(self, side):
        thigh, shin, foot, ball = leg_paths(side)
        p = self.pose["lfoot" if side < 0 else "rfoot"]
        ball_t = self.target(p, side)
        ankle_t = sub(ball_t, FOOT)
        hj = self.hip_joint(side)
        hint = qrot(self.frames[HIPC].q, mirror(KNEE_HINT, side))
        knee, ankle = two_bone(hj, ankle_t, THIGH, SHIN, hint)
        r = REST_POINTS[side]
        last = self.chain(self.frames[HIPC], [(thigh, sub(r["knee"], r["hip"])), (shin, sub(r["ankle"], r["knee"]))],
                          [hj, knee, ankle])
        local = between(FOOT, last.to_local_dir(sub(ball_t, ankle)))
        self.frames[foot] = Frame(ankle, qmul(last.q, local))
        self.locals[foot] = local
        self.frames[ball] = self.frames[foot].child(FOOT)

def rest_points():
    """Joint positions of the riding pose: the rest of the rig."""
    global REST_POINTS
    REST_POINTS = {}
    # Bootstrap with straight rest offsets, then solve the riding pose once.
    for side in (-1, 1):
        REST_POINTS[side] = {}
    probe = Rig.__new__(Rig)
    probe.pose = REST
    probe.frames = {}
    f = probe.frames
    root = Frame()
    f[BIKE] = root.child((0, 0, 0))
    f[STEER] = f[BIKE].child(HEAD_TOP, TILT_Q)
    f[BARS] = f[STEER].child((0, 0, 0))
    f[FRAME] = f[STEER].child((0, 0, 0))
    f[CRANK_HUB] = f[FRAME].child(qrot(UNTILT_Q, sub(BOTTOM_BRACKET, HEAD_TOP)), UNTILT_Q)
    f[CRANKS] = f[CRANK_HUB].child((0, 0, 0))
    f[HIPC] = root.child(HIP)
    f[SPL] = f[HIPC].child(SPINE_LOWER)
    f[SPU] = f[SPL].child(SPINE_UPPER)
    for side in (-1, 1):
        sh = probe.shoulder(side)
        elbow, wrist = two_bone(sh, probe.grip(side), UPPER_ARM, FOREARM, mirror(ELBOW_HINT, side))
        hj = probe.hip_joint(side)
        ankle_t = sub(probe.pedal(side), FOOT)
        knee, ankle = two_bone(hj, ankle_t, THIGH, SHIN, mirror(KNEE_HINT, side))
        REST_POINTS[side] = dict(shoulder=sh, elbow=elbow, wrist=wrist, hip=hj, knee=knee, ankle=ankle)

rest_points()

# ---------------------------------------------------------------- clips
ROTATED = [BIKE, BARS, FRAME, FRONT_WHEEL, REAR_WHEEL, CRANKS, PLACEMENT, HIPC, SPL, SPU, NECKP, HEADP]
for _s in (-1, 1):
    ROTATED += list(arm_paths(_s)) + list(leg_paths(_s)[:3])
POSITIONED = [BIKE, PLACEMENT, HIPC]

def local_of(rig, path):
    """Local position and rotation of a keyed part in a posed rig."""
    f = rig.frames
    parent = path.rsplit("/", 1)[0] if "/" in path else None
    pf = f[parent] if parent else Frame()
    if path in rig.locals:
        lq = rig.locals[path]
    else:
        lq = qmul(qconj(pf.q), f[path].q)
    lp = qrot(qconj(pf.q), sub(f[path].p, pf.p))
    return lp, lq

EASE = {
    "smooth": lambda u: u * u * (3 - 2 * u),
    "linear": lambda u: u,
    "in": lambda u: u * u,
    "out": lambda u: 1 - (1 - u) * (1 - u),
}

def blend(a, b, u):
    out = {}
    for k in a:
        va, vb = a[k], b[k]
        if isinstance(va, tuple) and va and isinstance(va[0], str):
            out[k] = (va, vb, u)   # targets blend in world space, see pose_at
        elif isinstance(va, tuple):
            out[k] = lerp(va, vb, u)
        else:
            out[k] = va + (vb - va) * u
    return out

def pose_rig(p):
    """A rig for a pose whose targets may be halfway between two goals."""
    plain = {k: (v[0] if isinstance(v, tuple) and len(v) == 3 and isinstance(v[0], tuple) and v and isinstance(v[0][0], str) else v)
             for k, v in p.items()}
    rig = Rig(plain)
    mixed = {k: v for k, v in p.items() if isinstance(v, tuple) and len(v) == 3 and isinstance(v[0], tuple)
             and isinstance(v[0][0], str)}
    if not mixed:
        return rig
    # Resolve both ends of every blended target in this frame's body and bike, then reach the mix.
    resolved = dict(plain)
    for k, (a, b, u) in mixed.items():
        side = -1 if k[0] == "l" else 1
        ta, tb = rig.target(a, side), rig.target(b, side)
        resolved[k] = ("ground", sub(lerp(ta, tb, u), (0, GROUND_Y, 0)))
    return Rig(resolved)

REACH_PROBLEMS = []

def check_reach(name, t, rig, pose):
    """Notes hands and feet that were meant to hold a grip, pedal or seat but could not reach it."""
    if pose is None:
        return
    for key, side, part in (("lhand", -1, arm_paths(-1)[2]), ("rhand", 1, arm_paths(1)[2]),
                            ("lfoot", -1, leg_paths(-1)[3]), ("rfoot", 1, leg_paths(1)[3])):
        goal = pose[key]
        if not (isinstance(goal, tuple) and isinstance(goal[0], str)) or goal[0] not in ("grip", "othergrip", "pedal", "seat"):
            continue
        miss = length(sub(rig.frames[part].p, rig.target(goal, side)))
        if miss > 0.012:
            REACH_PROBLEMS.append("%s at %.2f s: %s misses its %s by %.3f" % (name, t, key, goal[0], miss))

def make_clip(name, keys, wrap="clampForever", fps=30.0, events=None):
    """keys: [(time, pose, ease into this key)]."""
    length = keys[-1][0]
    n = max(1, int(round(length * fps)))
    times = [length * i / n for i in range(n)] + [length]
    samples = []
    for t in times:
        for i in range(len(keys) - 1):
            if keys[i][0] <= t <= keys[i + 1][0] or i == len(keys) - 2:
                t0, p0, _ = keys[i]
                t1, p1, ease = keys[i + 1]
                u = 0.0 if t1 <= t0 else (t - t0) / (t1 - t0)
                samples.append((t, pose_rig(blend(p0, p1, EASE[ease](u)))))
                check_reach(name, t, samples[-1][1], p1 if u >= 1.0 else (p0 if u <= 0.0 else None))
                break
    curves = []
    for path in ROTATED:
        rot, pos = [], []
        prev = None
        for t, rig in samples:
            lp, lq = local_of(rig, path)
            e = to_euler(lq)
            alt = (180 - e[0], e[1] + 180, e[2] + 180)
            cands = [e, alt]
            if prev is not None:
                def near(c):
                    return tuple(v + 360 * round((p - v) / 360) for v, p in zip(c, prev))
                cands = [near(c) for c in cands]
                e = min(cands, key=lambda c: sum((a - b) ** 2 for a, b in zip(c, prev)))
            prev = e
            rot.append([round(t, 5)] + [round(v, 3) for v in e])
            pos.append([round(t, 5)] + [round(v, 5) for v in lp])
        curve = {"path": path, "rotation": rot}
        if path in POSITIONED:
            curve["position"] = pos
        curves.append(curve)
    clip = {"name": name, "length": round(length, 5), "frameRate": fps, "wrapMode": wrap, "curves": curves}
    if events:
        clip["events"] = events
    return clip

# ---------------------------------------------------------------- the poses of the game
def hands_off(dx=0.05, dy=-0.32, dz=0.12):
    return dict(lhand=("shoulder", (dx, dy, -dz)), rhand=("shoulder", (dx, dy, dz)))

IDLE = P(hip=(-0.16, -0.24, -0.05), spine_lower=(0, 0, 18), neck=(0, 0, -10), head=(0, 0, -6),
         bike_rot=(-7, 0, 0), bike_pivot=(0.0, GROUND_Y, 0.0),
         lfoot=("ground", (0.02, 0.03, -0.34)))
IDLE_IN = P(**{**IDLE, "hip": (-0.16, -0.23, -0.05), "spine_lower": (0, 0, 20), "head": (0, -12, -4)})
IDLE_OUT = P(**{**IDLE, "hip": (-0.16, -0.245, -0.05), "spine_lower": (0, 0, 17), "head": (0, 10, -8)})

def lean(frac):
    """The lean pose: -1 nose pitched fully down (the rider sits back), +1 fully up (over the bars)."""
    if frac < 0:
        a = -frac
        return P(hip=(-0.13 * a, -0.05 * a, 0), spine_lower=(0, 0, 16 * a), neck=(0, 0, -14 * a), head=(0, 0, -6 * a))
    return P(hip=(0.13 * frac, 0.03 * frac, 0), spine_lower=(0, 0, -16 * frac), neck=(0, 0, 14 * frac), head=(0, 0, 8 * frac))

SKID = P(hip=(-0.14, -0.07, 0), spine_lower=(0, 0, 17), neck=(0, 0, -14), crank=15)
TABLE = P(bike_rot=(-70, 0, 0), bike_pivot=(0.2, 0.62, 0.0), hip=(0.04, -0.06, -0.08), hip_rot=(-26, 0, 0),
          spine_lower=(-14, 0, -6), neck=(12, 0, -2))

def held(name, peak, start_len, end_len, build=None):
    """A held trick: into its pose (and held there), then back to riding."""
    start_keys = [(0.0, REST, "smooth")]
    if build:
        start_keys.append((start_len * 0.45, build, "smooth"))
    start_keys.append((start_len, peak, "smooth"))
    return [make_clip(name + "_start", start_keys), make_clip(name + "_end", [(0.0, peak, "smooth"), (end_len, REST, "smooth")])]

def looped(name, param, wind, spin_pose, start_len, middle_len, end_len, windup_frac=0.25):
    """A loopable trick: a first turn, any number of further turns, the catch."""
    def at(angle): return P(**{**spin_pose, param: angle})
    wind_t = start_len * windup_frac
    start = make_clip(name + "_start", [(0.0, REST, "smooth"), (wind_t, P(**{**wind, param: 0.0}), "smooth"),
                                        (start_len, at(360.0), "in")])
    steps = 8
    middle = make_clip(name + "_middle", [(0.0, at(0.0), "linear")] +
                       [(middle_len * i / steps, at(360.0 * i / steps), "linear") for i in range(1, steps + 1)])
    end = make_clip(name + "_end", [(0.0, at(0.0), "smooth"), (end_len, REST, "out")])
    return [start, middle, end]

def clips():
    out = []
    out.append(make_clip("Idle", [(0.0, IDLE, "smooth"), (1.0, IDLE_IN, "smooth"), (2.0, IDLE_OUT, "smooth"),
                                  (2.5, IDLE, "smooth")], wrap="loop"))
    out.append(make_clip("Idle_Hopon", [(0.0, IDLE, "smooth"),
                                        (0.3, P(**{**IDLE, "hip": (-0.12, -0.3, -0.04), "spine_lower": (0, 0, 6)}), "smooth"),
                                        (0.55, P(hip=(-0.02, 0.06, -0.02), spine_lower=(0, 0, -8), bike_rot=(-2, 0, 0),
                                                 bike_pivot=(0.0, GROUND_Y, 0.0), lfoot=("pedal", (0.02, 0.12, -0.05))), "smooth"),
                                        (0.9, REST, "smooth")]))
    out.append(make_clip("pedal", [(0.0, REST, "smooth"), (0.35, P(crank=180.0, hip=(0.02, -0.03, 0), spine_lower=(0, 0, -4)), "in"),
                                   (0.7, P(crank=360.0), "out")]))
    leaning = []
    for f, frac in ((0, -1.0), (8, -0.8), (15, -0.55), (23, -0.28), (31, 0.0), (39, 0.28), (46, 0.55), (54, 0.8), (62, 1.0)):
        leaning.append((f / 30.0, lean(frac), "linear"))
    out.append(make_clip("Leaning", leaning))
    out.append(make_clip("Idle_Barspin", [(0.0, IDLE, "smooth"),
                                          (0.15, P(**{**IDLE, "rhand": ("shoulder", (0.12, -0.3, 0.05))}), "smooth"),
                                          (0.75, P(**{**IDLE, "bars": 360.0, "rhand": ("shoulder", (0.12, -0.3, 0.05))}), "smooth"),
                                          (1.0, IDLE, "smooth")], wrap="once"))
    out.append(make_clip("skid", [(0.0, REST, "smooth"), (0.25, SKID, "smooth"),
                                  (0.8, P(**{**SKID, "hip": (-0.15, -0.08, 0)}), "smooth")]))

    # Held air tricks.
    out += held("turndown", P(bars=-52.0, bike_rot=(30, 0, 0), bike_pivot=(0.2, 0.62, 0.0), hip_rot=(14, 22, 0), hip=(0.08, -0.08, 0.07),
                              spine_upper=(0, -18, 0), head=(0, -8, 0)), 0.45, 0.38)
    out += held("motowhip", P(bike_rot=(-52, 24, 0), bike_pivot=(0.22, 0.66, 0.0), hip=(0.04, -0.04, -0.06),
                              spine_lower=(-12, 0, -4), hip_rot=(-22, -10, 0)), 0.4, 0.36)
    out += held("onefootcan", P(rfoot=("hipjoint", (0.3, -0.5, -0.5)), hip=(-0.03, 0.03, -0.02),
                                spine_lower=(0, 0, 8)), 0.45, 0.36)
    out += held("nofootcan", P(lfoot=("hipjoint", (0.42, -0.38, -0.42)), rfoot=("hipjoint", (0.3, -0.48, -0.55)),
                               hip=(-0.03, 0.03, -0.02), spine_lower=(0, 0, 6)), 0.5, 0.34,
                build=P(rfoot=("hipjoint", (0.25, -0.35, -0.3)), hip=(-0.04, 0.04, 0)))
    out += held("table", TABLE, 0.5, 0.4)
    out += held("onehandtable", P(**{**TABLE, "lhand": ("shoulder", (-0.12, 0.22, -0.45))}), 0.5, 0.4)
    out += held("nothing", P(lhand=("shoulder", (-0.15, 0.12, -0.5)), rhand=("shoulder", (-0.15, 0.12, 0.5)),
                             lfoot=("hipjoint", (-0.3, -0.45, -0.35)), rfoot=("hipjoint", (-0.3, -0.45, 0.35)),
                             hip=(0.0, 0.12, 0), spine_lower=(0, 0, 10), neck=(0, 0, -8)), 0.42, 0.34)
    out += held("supermanseat", P(hip=(-0.34, 0.1, 0), hip_rot=(0, 0, -40), neck=(0, 0, 30), head=(0, 0, 10),
                                  rhand=("seat", (0.0, 0.04, 0.04)),
                                  lfoot=("hipjoint", (-0.78, 0.06, -0.05)), rfoot=("hipjoint", (-0.78, 0.1, 0.05))),
                    0.45, 0.36, build=P(hip=(-0.15, 0.12, 0), lfoot=("hipjoint", (-0.3, -0.4, -0.1)),
                                      rfoot=("hipjoint", (-0.3, -0.4, 0.1))))
    out += held("toboggan", P(bars=80.0, bike_rot=(0, 0, -35), bike_pivot=(0.2, 0.6, 0.0),
                              rhand=("seat", (0.02, 0.04, 0.05)), spine_lower=(0, 0, 8), hip=(-0.1, 0.02, 0)), 0.45, 0.36)
    out += held("cliffhanger", P(lhand=("shoulder", (0.02, 0.45, -0.32)), rhand=("shoulder", (0.02, 0.45, 0.32)),
                                 lfoot=("grip", (0.0, 0.05, 0.06)), rfoot=("grip", (0.0, 0.05, -0.06)),
                                 bike_rot=(0, 0, 24), bike_pivot=(-0.1, 0.3, 0.0),
                                 hip=(-0.12, 0.14, 0), spine_lower=(0, 0, 24), neck=(0, 0, -12)), 0.42, 0.36)
    out += held("oldschool", P(lfoot=("hipjoint", (0.45, -0.5, -0.42)), rhand=("shoulder", (-0.12, 0.5, 0.18)),
                               hip=(-0.02, 0.04, 0), spine_lower=(0, 0, 6)), 0.42, 0.36)
    out += held("suicide", P(lhand=("hip", (-0.24, 0.2, -0.12)), rhand=("hip", (-0.24, 0.2, 0.12)),
                             hip=(-0.06, 0.1, 0), spine_lower=(0, 0, 26), neck=(0, 0, -18)), 0.45, 0.38)
    out += held("xup", P(bars=175.0, hip=(0.14, -0.05, 0), spine_lower=(0, 0, -20), neck=(0, 0, 16),
                         lhand=("grip", (0.0, 0.0, -0.11)), rhand=("grip", (0.0, 0.0, 0.11))), 0.45, 0.4)

    # Loopable tricks.
    bar_free = P(**hands_off(), hip=(0.0, 0.05, 0), spine_lower=(0, 0, 6))
    out += looped("barspin", "bars", bar_free, bar_free, 0.5, 0.42, 0.3)
    whip = P(lfoot=("hipjoint", (0.2, -0.3, -0.32)), rfoot=("hipjoint", (-0.1, -0.32, 0.32)), hip=(0.0, 0.12, 0),
             spine_lower=(0, 0, -6))
    out += looped("tailwhip", "frame", whip, whip, 0.55, 0.5, 0.3)
    dec = P(lfoot=("hipjoint", (0.1, -0.42, -0.25)), rfoot=("hipjoint", (0.1, -0.42, 0.25)), hip=(0.05, 0.14, 0),
            spine_lower=(0, 0, -10))
    out += looped("decade", "decade", dec, dec, 0.55, 0.5, 0.3)
    flip = P(**hands_off(0.08, -0.28, 0.16), lfoot=("hipjoint", (-0.05, -0.45, -0.28)),
             rfoot=("hipjoint", (-0.05, -0.45, 0.28)), hip=(0.0, 0.14, 0), bike_pivot=(0.05, 0.3, 0.0))
    flip_spin = P(**{**flip})
    out += looped("bikeflip", "bike_rot_x", flip, flip_spin, 0.5, 0.48, 0.3)
    return out

def print_rig():
    r = Rig(REST)
    for path in sorted(r.frames):
        lp, lq = local_of(r, path)
        print("%-70s pos (%.5f, %.5f, %.5f)  world (%.5f, %.5f, %.5f)" % ((path,) + tuple(lp) + tuple(r.frames[path].p)))
    for side in (-1, 1):
        print(side_name(side), {k: tuple(round(x, 5) for x in v) for k, v in REST_POINTS[side].items()})

def main():
    if "--rig" in sys.argv:
        print_rig()
        return
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(root, "content", "animations")
    os.makedirs(folder, exist_ok=True)
    made = clips()
    for clip in made:
        with open(os.path.join(folder, clip["name"] + ".json"), "w") as f:
            json.dump(clip, f, separators=(",", ":"))
            f.write("\n")
    print("wrote %d clips to %s" % (len(made), folder))
    for problem in REACH_PROBLEMS:
        print("warning:", problem)

if __name__ == "__main__":
    main()
