from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Both chambers have a trap ramp into the fake bottle in the middle; a multiply block on
# the left, a minus block on the right.
LEVEL = {"bg": "#FCE5CD", "hint": 3, "pieces": [
    ("frame",), *side(8), *right_side(9), LEFT_RAMP, RIGHT_RAMP, ("wall", -1.0, 5.0, -1.0, 0.6),
    ("wall", 1.0, 5.0, 1.0, 0.6), ("post", -1.0, 5.0), ("post", 1.0, 5.0), ("bowl", 0.0, -1.0, 0),
    ("multiply", -CX, 3.2, 2), ("minus", CX, 2.2, 3), LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
    ("bowl", -BX, BOWL_Y, 17), ("bowl", BX, BOWL_Y, 5)]}

IDEA = 'Both chambers have a trap ramp into the fake bottle in the middle.'
SOLUTION = '3 before 1, 4 before 2'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
