from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball breaks on the left; the right balls have a trap ramp into the hole.
LEVEL = {"bg": "#B6D7A8", "hint": 3, "pieces": [
    ("frame",), ("hopper", -CX, 12.3, 9.0, 2.6, 1.9), ("pin", -GATE_X, 8.7, 180), ("big", -CX, 11.2, 1.6),
    ("divider", -CX, 4.2), *right_side(9), RIGHT_RAMP, *middle_hole(-1.0), LEFT_BOTTLE_CHUTE,
    RIGHT_BOTTLE_CHUTE, ("bowl", -BX, BOWL_Y, 8), ("bowl", BX, BOWL_Y, 7)]}

IDEA = 'A big ball breaks on the left; the right balls have a trap ramp into the hole.'
SOLUTION = '3 before 2'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
