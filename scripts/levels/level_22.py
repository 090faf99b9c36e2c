from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two chambers over a shared multiply block; the left ramp sends the left balls into a
# fake bottle before they reach it.
LEVEL = {"bg": "#E6B8AF", "hint": 3, "mirror": True, "pieces": [
    ("frame",), *side(6), *right_side(6), LEFT_RAMP, *middle_fake(1.0), ("multiply", -CX, 3.2, 3),
    ("multiply", CX, 3.2, 2), LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
    ("bowl", -BX, BOWL_Y, 14), ("bowl", BX, BOWL_Y, 12)]}

IDEA = 'Two chambers over multiply blocks; the left ramp sends the left balls into a fake bottle.'
SOLUTION = '3 before 1'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
