from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Left: a multiply block for the left bottle. Right: a minus block. The left ramp would
# pour the multiplied balls into the right bottle.
LEVEL = {"bg": "#A2C4C9", "hint": 3, "pieces": [
    ("frame",), *side(7), *right_side(12), LEFT_RAMP, ("multiply", -CX, 4.0, 3), ("minus", CX, 4.0, 5),
    LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE, ("post", 0.0, 0.5),
    ("bowl", -BX, BOWL_Y, 20), ("bowl", BX, BOWL_Y, 5)]}

IDEA = 'A multiply block for the left bottle, a minus block for the right; the left ramp crosses them.'
SOLUTION = '3 before 1'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
