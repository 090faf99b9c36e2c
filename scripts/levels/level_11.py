from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# The ramp pin under the chamber rolls the balls into the hole; the multiply block waits below.
LEVEL = {"bg": "#B4A7D6", "hint": 2, "pieces": [
    ("frame",), *side(8), LEFT_RAMP, *middle_hole(1.0), ("multiply", -CX, 3.2, 2), LEFT_BOTTLE_CHUTE,
    ("bowl", -BX, BOWL_Y, 18), ("bowl", BX, BOWL_Y, 0)]}

IDEA = 'The ramp pin under the chamber rolls the balls into the hole; a multiply block waits below.'
SOLUTION = '2-1'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
