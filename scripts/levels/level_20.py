from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Everything at once: the big ball, a multiply and a minus block, a trap ramp into the
# hole and a fake bottle.
LEVEL = {"bg": "#B7B7E0", "hint": 3, "pieces": [
    ("frame",), ("hopper", -CX, 12.3, 9.0, 2.6, 1.9), ("pin", -GATE_X, 8.7, 180), ("big", -CX, 11.2, 1.7),
    ("divider", -CX, 4.4), *right_side(7), ("multiply", CX, 3.6, 3), RIGHT_RAMP,
    *middle_hole(-1.0), ("minus", CX, 1.6, 4), LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
    ("bowl", -BX, BOWL_Y, 8), ("bowl", BX, BOWL_Y, 12)]}

IDEA = 'A big ball, a multiply and a minus block, a trap ramp into the hole and a fake bottle.'
SOLUTION = '3 before 2'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
