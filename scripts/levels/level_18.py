from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Both chambers have a trap ramp into the one hole: both ramps before either gate.
LEVEL = {"bg": "#D5A6BD", "hint": 3, "pieces": [
    ("frame",), *side(10), *right_side(10), LEFT_RAMP, RIGHT_RAMP, ("hole", 0.0, 1.6, 2.4, 2.4),
    ("post", -1.2, 1.6), ("post", 1.2, 1.6), LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
    ("bowl", -BX, BOWL_Y, 7), ("bowl", BX, BOWL_Y, 7)]}

IDEA = 'Both chambers have a trap ramp into the one hole.'
SOLUTION = '3 and 4 before 1 and 2'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
