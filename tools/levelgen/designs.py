"""The design of every level: its idea in one sentence and its sections in riding order.

Tokens: Rn n rollers to pump through; Pn a pump climb of n rollers on the way up; T a table top;
G a gap over a pit; Q a bank (a tall, steep kicker onto a deck at its height); B the big jump;
BM the big jump into a manual pad; B2, B3 two or three big airs stacked one after the other (the
long air of a level about air); M a manual pad on the flat; D a roll-down; L a drop off a deck's
edge onto a landing ramp; Wn n step-downs (medium drops off decks, each lower than the last); S a
step-up onto a higher deck; r a rail; l a ledge; F a long flat. Difficulty rises through each
world: the sections grow with it.
"""

DESIGNS = {
    "starter_1": ("A first ride: a few rollers, one friendly table and a manual pad to finish on.", "R3 T F BM"),
    "training_wheels_1": ("Two small tables with rollers between, to practise letting go at the lip.", "R2 T R2 T B"),
    "pump_bump_1": ("A long pump line of rollers: speed comes only from pumping them well.", "R4 P3 BM R3"),
    "dune_1": ("Sand waves: rollers that grow like dunes, then one table over the last crest.", "R3 P2 R3 T BM"),
    "tipped_1": ("A level that tips downhill: roll-downs and step-downs carry speed into the big jump.", "R2 D T W2 B"),
    "sunday_morning_1": ("An easy cruise past the ranch with a long flat manual between two tables.", "R3 T F M T B"),
    "stepped_up_1": ("The ground climbs in steps: each step-up wants speed carried into it.", "R2 S P2 S S BM"),
    "satellite_1": ("Jumps far apart on a high plateau, each with a long landing to lean into.", "P3 B F R2 BM"),
    "sparks_2": ("Quick tables and a manual after the big one, ridden fast enough to throw sparks.", "R2 T T G BM"),
    "wake_up_call_2": ("The first real gap comes early: meet it unpumped or fall in.", "R2 G R2 W2 B"),
    "log_ride_2": ("Down the hill like a log flume: roll-downs, a gap and a manual over a fallen log.", "R2 D G D D BM"),
    "the_mine_2": ("Into the mine: a rail along the tracks, a deep gap and a manual in the tunnel.", "R2 r F G BM"),
    "demolition_2": ("Half-knocked-down ranch buildings: a step-up and drops off the broken roofs.", "R2 S W2 G B"),
    "big_plans_2": ("A long build-up to one big jump, with a rail and a manual on the way.", "P3 r M B"),
    "basics_2": ("Every basic once: rollers, table, gap, manual and drop.", "R3 T G BM D"),
    "boxed_in_2": ("Boxed in by crates and walls: a step-up, a manual between the boxes, one big jump.", "R2 S M Q B"),
    "the_wedge_2": ("Wedge-shaped kickers, steep and short: the lip throws you high, not far.", "R2 Q Q G B"),
    "close_call_3": ("Gaps that are only just long enough: carry every bit of speed.", "R2 G F G G B"),
    "the_snake_3": ("A winding pump line that snakes up and down, with a rail in its tail.", "R3 P3 D R3 r B"),
    "classic_3": ("A classic dirt line: table, gap, gap, big jump, manual.", "R2 T G G BM"),
    "bandit_3": ("A canyon hold-up: drops off the ridge, then gaps with nowhere to bail.", "R2 W3 G G B"),
    "new_school_3": ("Park style: step-up, bank, drop, and the big air into a manual.", "R2 S Q L BM"),
    "half_cut_3": ("A mesa cut in half: a gap across the cut and a ledge along its rim.", "R2 G l D B"),
    "less_is_more_3": ("Few features, all big: a deep gap and the big jump into a manual.", "R3 G F BM"),
    "choices_3": ("Rail or manual, rollers or gap: the line that scores most takes both.", "P2 r G P2 M B"),
    "standard_3": ("The standard street set: a ledge, a rail and a gap between them.", "R2 l G r G B"),
    "the_deep_3": ("Down into a gorge by drops, and out again over the big jump.", "R2 W2 D r BM"),
    "freestyle_4": ("Big gaps in a row for as many tricks as the air allows.", "R2 G G G B2"),
    "eruption_4": ("A volcano's flank: a long roll-down into a huge jump and a rail on the rim.", "R2 D D G r B2"),
    "tumbleweed_4": ("Dry ranch land: long rails along the fences and a manual by the barn.", "R2 r F r M B"),
    "rooftop_4": ("Ledges and rails along the rooftops, with a drop between buildings.", "R2 S l L r B"),
    "the_condor_4": ("Soar like a condor: a cliff drop and big jumps over the canyon.", "R2 L G r B2 BM"),
    "shallow_grave_4": ("Pits everywhere: every gap has a grave dug under it.", "R2 G G D G G B"),
    "raise_the_roof_4": ("Up and up: step-ups onto the barn roofs, and the big one into a manual.", "R2 S S S G BM"),
    "apex_4": ("A mountain crest ridden end to end: roll-downs and gaps below the summit.", "P3 G D G D B"),
    "peaks_4": ("Peak to peak: drops off each summit and a ledge on the last ridge.", "P2 L P2 L l B"),
    "outcrop_4": ("Rock outcrops to grind and gaps between them.", "R2 l G P2 r G B"),
    "complex_4": ("A complex of buildings: step-ups, drops and gaps in quick order.", "R2 S G L G S Q B"),
    "tsunami_5": ("A wave of ever bigger gaps that breaks into one huge jump.", "R2 G G G D B2"),
    "adventure_line_5": ("The long way through the woods: rails, gaps, drops and the biggest air.", "R2 r G L G B2"),
    "runaway_night_train_5": ("Along a runaway train: rails on its roofs, gaps between its wagons.", "R2 r G r G BM"),
    "balance_5": ("Narrow ridges and long air: land level or lose it.", "R2 G L G B3"),
    "all_time_high_5": ("The highest course: step-ups to the top, then a rail and the big air.", "R2 S P2 S r G B2"),
    "tropic_thunder_5": ("Storm over the jungle: gaps and drops, and a rail through the rain.", "R2 G W2 r G B"),
    "long_drop_5": ("A long way down off the canyon rim, drop after drop, then a manual to settle.", "R3 W3 L BM"),
    "bucket_list_5": ("Everything once, all of it big: step-up, ledge, drop, gaps.", "R2 S l L G Q B"),
    "the_edge_5": ("Riding the edge of the range: gap after gap with drops between.", "R2 G W2 G G B"),
    "whiplash_5": ("Quick changes: a rail, a gap, a drop and the big jump into a manual.", "R2 r G L Q BM"),
    "the_section_5": ("One long section of gaps, each bigger than the last.", "R2 G G G G B"),
    "the_cave_5": ("Under a roof of rock: rollers, a ledge and a gap into a manual in the dark.", "R3 l G F BM"),
}


# The overall shape of each level, the slow rise and fall its sections sit on, and where its
# big jump comes. Shapes: flat (features on level ground), climb, descend, valley (down to a low
# middle and out), ridge (up to a high middle and down), rolling (two long swells), steps (a
# staircase of drops), rooftops (a line of flat roofs with rails, deep gaps between buildings)
# and cave (under a roof of rock). The big jump sits at the end unless moved: "start" puts it
# first after the opening rollers, "middle" halfway through the sections.
SHAPES = {
    "starter_1": ("flat", "end"), "training_wheels_1": ("flat", "end"), "pump_bump_1": ("rolling", "middle"),
    "dune_1": ("rolling", "end"), "tipped_1": ("descend", "end"), "sunday_morning_1": ("flat", "middle"),
    "stepped_up_1": ("climb", "end"), "satellite_1": ("ridge", "start"),
    "sparks_2": ("flat", "middle"), "wake_up_call_2": ("descend", "start"), "log_ride_2": ("descend", "end"),
    "the_mine_2": ("cave", "end"), "demolition_2": ("steps", "start"), "big_plans_2": ("climb", "end"),
    "basics_2": ("flat", "middle"), "boxed_in_2": ("rooftops", "end"), "the_wedge_2": ("valley", "end"),
    "close_call_3": ("flat", "start"), "the_snake_3": ("rolling", "end"), "classic_3": ("flat", "middle"),
    "bandit_3": ("steps", "end"), "new_school_3": ("rooftops", "middle"), "half_cut_3": ("valley", "end"),
    "less_is_more_3": ("ridge", "end"), "choices_3": ("climb", "middle"), "standard_3": ("rooftops", "end"),
    "the_deep_3": ("valley", "end"),
    "freestyle_4": ("flat", "end"), "eruption_4": ("descend", "middle"), "tumbleweed_4": ("flat", "end"),
    "rooftop_4": ("rooftops", "end"), "the_condor_4": ("steps", "end"), "shallow_grave_4": ("valley", "start"),
    "raise_the_roof_4": ("climb", "end"), "apex_4": ("ridge", "middle"), "peaks_4": ("rolling", "end"),
    "outcrop_4": ("climb", "start"), "complex_4": ("rooftops", "middle"),
    "tsunami_5": ("descend", "end"), "adventure_line_5": ("rolling", "end"),
    "runaway_night_train_5": ("rooftops", "end"), "balance_5": ("ridge", "end"), "all_time_high_5": ("climb", "end"),
    "tropic_thunder_5": ("valley", "middle"), "long_drop_5": ("steps", "end"), "bucket_list_5": ("flat", "start"),
    "the_edge_5": ("ridge", "middle"), "whiplash_5": ("steps", "start"), "the_section_5": ("descend", "middle"),
    "the_cave_5": ("cave", "middle"),
}


BIG = ("B", "BM", "B2", "B3")


def shape_of(identifier: str) -> tuple:
    return SHAPES[identifier]


def sections_of(identifier: str, needs) -> list:
    """The design's sections, checked against what the level's target lines ask for."""
    tokens = DESIGNS[identifier][1].split()
    if needs.grind and not any(t in ("r", "l") for t in tokens):
        raise ValueError(f"{identifier}: a target line grinds but the design has no rail or ledge")
    if needs.manual and not any(t in ("M", "BM") for t in tokens):
        raise ValueError(f"{identifier}: a target line manuals but the design has no manual pad")
    if needs.airtime > 0 and not any(t in BIG for t in tokens):
        raise ValueError(f"{identifier}: a target line needs air but the design has no big jump")
    # Move the big jump where the level's shape puts it (the opening rollers stay first).
    where = SHAPES[identifier][1]
    big = next((i for i, tok in enumerate(tokens) if tok in BIG), None)
    if big is not None and where != "end":
        tok = tokens.pop(big)
        first = 1 if tokens and tokens[0].startswith("R") else 0
        at = first if where == "start" else max(first, (len(tokens) + first) // 2)
        tokens.insert(at, tok)
    return tokens
