from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two chambers, two bottles; the right ramp would send the right balls to the left bottle.
LEVEL = {"bg": "#F9CB9C", "hint": 3, "pieces": [
    ("frame",), *side(10), *right_side(10), RIGHT_RAMP, LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
    ("post", 0.0, 0.5), ("bowl", -BX, BOWL_Y, 8), ("bowl", BX, BOWL_Y, 8)]}

IDEA = 'Two chambers, two bottles; the right ramp would send the right balls left.'
SOLUTION = '3 before 2'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
