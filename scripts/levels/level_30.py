from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# The last: a big ball and a divider, multiply and minus blocks, a hole, a fake bottle and
# four pins.
LEVEL = {"bg": "#FFF2CC", "hint": 3, "pieces": [
    ("frame",), ("hopper", -CX, 12.3, 9.0, 2.6, 1.9), ("pin", -GATE_X, 8.7, 180), ("big", -CX, 11.2, 1.6),
    *right_side(8), LEFT_RAMP, RIGHT_RAMP, ("divider", -CX, 4.0), ("multiply", CX, 3.4, 2),
    ("hole", 0.0, 1.6, 2.4, 2.4), ("post", -1.2, 1.6), ("post", 1.2, 1.6), ("minus", CX, 1.5, 3),
    LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE, ("bowl", -BX, BOWL_Y, 8), ("bowl", BX, BOWL_Y, 10)]}

IDEA = 'A big ball and a divider, multiply and minus blocks, a hole, a fake bottle and four pins.'
SOLUTION = '3 before 1, 4 before 2'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
