from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Four pins: two gates and two ramps; the left ramp feeds a minus block, the right one the hole.
LEVEL = {"bg": "#CFE2F3", "hint": 3, "pieces": [
    ("frame",), *side(9), *right_side(9), LEFT_RAMP, RIGHT_RAMP, ("hole", 0.0, 1.6, 2.4, 2.4),
    ("post", -1.2, 1.6), ("post", 1.2, 1.6), ("multiply", -CX, 3.4, 2), ("multiply", CX, 3.4, 2),
    LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE, ("bowl", -BX, BOWL_Y, 18), ("bowl", BX, BOWL_Y, 18)]}

IDEA = 'Two gates and two ramps; the ramps feed the hole.'
SOLUTION = '3 before 1, 4 before 2'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
