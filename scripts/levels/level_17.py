from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two bottles and a fake one in the middle that the right ramp feeds.
LEVEL = {"bg": "#FFE599", "hint": 3, "mirror": True, "pieces": [
    ("frame",), *side(9), *right_side(9), RIGHT_RAMP, *middle_fake(-1.0), ("multiply", -CX, 3.2, 2),
    LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE, ("bowl", -BX, BOWL_Y, 11), ("bowl", BX, BOWL_Y, 7)]}

IDEA = 'Two bottles and a fake one in the middle that the right ramp feeds.'
SOLUTION = '3 before 2'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
