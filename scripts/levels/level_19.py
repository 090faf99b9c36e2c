from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball over a divider; the ramp pin would roll it on to a minus block that takes it whole.
LEVEL = {"bg": "#A4C2F4", "hint": 2, "pieces": [
    ("frame",), ("hopper", -CX, 12.3, 9.0, 2.6, 1.9), ("pin", -GATE_X, 8.7, 180), ("big", -CX, 11.2, 1.6),
    LEFT_RAMP, ("divider", -CX, 4.0), ("minus", 0.6, 3.4, 1), *right_side(8), ("multiply", CX + 0.6, 6.0, 2),
    LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE, ("bowl", -BX, BOWL_Y, 7), ("bowl", BX, BOWL_Y, 16)]}

IDEA = 'A big ball over a divider; the ramp pin rolls it on to a minus block.'
SOLUTION = '2 before 1'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
