from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two gates in a row on the left, a trap ramp on the right into the hole.
LEVEL = {"bg": "#C9DAF8", "hint": 4, "pieces": [
    ("frame",), *side(10), ("pin", -GATE_X + 0.2, 7.6, 180), *right_side(10), RIGHT_RAMP,
    *middle_hole(-1.0), ("minus", -CX, 3.4, 3), LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
    ("bowl", -BX, BOWL_Y, 4), ("bowl", BX, BOWL_Y, 8)]}

IDEA = 'Two gates in a row on the left, a trap ramp on the right into the hole.'
SOLUTION = '4 before 3'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
