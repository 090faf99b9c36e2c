from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two bottles; the right chamber's ramp pin tips its balls into the hole: it goes first.
LEVEL = {"bg": "#8E7CC3", "hint": 3, "pieces": [
    ("frame",), ("hopper", -CX, 12.0, 7.5, 2.6), ("hopper", CX, 12.0, 7.5, 2.6),
    ("pin", -GATE_X, 7.2, 180), ("pin", GATE_X, 6.9, 0),
    ("pin", GATE_X, 5.4, 20),           # ramp down to the left into the hole
    ("wall", -1.3, 5.2, -1.3, 0.2), ("post", -1.3, 5.2), ("hole", 0.0, 0.2, 2.6, 2.4),
    ("chute", -BX, -0.6, CHUTE_END, 2.2), ("chute", BX, -0.6, CHUTE_END, 2.2),
    ("gen", -CX, 11.0, 12, 0.8, 1.2), ("gen", CX, 11.0, 14, 0.8, 1.2),
    ("bowl", -BX, BOWL_Y, 10), ("bowl", BX, BOWL_Y, 11)]}

IDEA = "Two bottles; the right chamber's ramp pin tips its balls into the hole."
SOLUTION = '3 before 2'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
