from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two gates on the right, one on the left, a ramp that tips the right balls left.
LEVEL = {"bg": "#EAD1DC", "hint": 4, "pieces": [
    ("frame",), *side(8), *right_side(8), ("pin", GATE_X - 0.2, 7.9, 0), RIGHT_RAMP,
    ("multiply", CX, 3.2, 3), ("minus", -CX, 3.4, 2), LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
    ("post", 0.0, 0.5), ("bowl", -BX, BOWL_Y, 5), ("bowl", BX, BOWL_Y, 22)]}

IDEA = 'Two gates on the right, one on the left, a ramp that tips the right balls left.'
SOLUTION = '4 before 3'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
