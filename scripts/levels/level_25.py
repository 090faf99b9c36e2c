from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball on each side; the right ramp rolls its big ball into the hole.
LEVEL = {"bg": "#D9EAD3", "hint": 3, "mirror": True, "pieces": [
    ("frame",), ("hopper", -CX, 12.3, 9.0, 2.6, 1.9), ("pin", -GATE_X, 8.7, 180), ("big", -CX, 11.2, 1.5),
    ("hopper", CX, 12.3, 9.0, 2.6, 1.9), ("pin", GATE_X, 8.4, 0), ("big", CX, 11.2, 1.8),
    ("divider", -CX, 4.2), ("divider", CX, 3.6), RIGHT_RAMP, *middle_hole(-1.0),
    LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE, ("bowl", -BX, BOWL_Y, 7), ("bowl", BX, BOWL_Y, 10)]}

IDEA = 'A big ball on each side; the right ramp rolls its big ball into the hole.'
SOLUTION = '3 before 2'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
