from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# The left balls must go through the multiply block; the left ramp takes them to a fake
# bottle, and the right chamber's minus block eats the first few.
LEVEL = {"bg": "#D9D2E9", "hint": 3, "mirror": True, "pieces": [
    ("frame",), *side(7), *right_side(14), LEFT_RAMP, *middle_fake(1.0), ("multiply", -CX, 3.2, 3),
    ("minus", CX, 4.3, 8), LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
    ("bowl", -BX, BOWL_Y, 20), ("bowl", BX, BOWL_Y, 5)]}

IDEA = 'The left balls must pass the multiply block; the left ramp takes them to a fake bottle.'
SOLUTION = '3 before 1'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
