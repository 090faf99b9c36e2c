from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Left: a multiply block. Right: a minus block. The ramp pin would send the right
# chamber's balls to the left bottle, so it goes first.
LEVEL = {"bg": "#C27BA0", "hint": 3, "pieces": [
    ("frame",), ("hopper", -CX, 12.3, 9.0, 2.6), ("hopper", CX, 12.3, 9.0, 2.6),
    ("pin", -GATE_X, 8.7, 180), ("pin", GATE_X, 8.4, 0),
    ("pin", GATE_X, 7.3, 20),           # ramp down to the left, pulled out up and right
    ("wall", 5.7, 7.1, EDGE, 8.0),      # turns balls bounced past the ramp's head back on to it
    ("wall", 1.0, 5.2, -2.3, 4.2),      # slide on to the multiply block
    ("multiply", -CX, 2.6, 3), ("minus", CX, 1.5, 4),
    ("wall", -EDGE, 0.6, -5.25, -4.4), ("wall", 0.0, 0.0, -1.75, -4.4), ("wall", 0.0, 0.0, 1.75, -4.4),
    ("wall", 0.0, 0.0, 0.0, 3.0), ("post", 0.0, 3.0), ("wall", EDGE, 0.6, 5.25, -4.4),
    ("gen", -CX, 11.5, 6, 0.8, 1.0), ("gen", CX, 11.5, 10, 0.8, 1.0),
    ("bowl", -BX, BOWL_Y, 18), ("bowl", BX, BOWL_Y, 5)]}

IDEA = 'A multiply block on the left, a minus block on the right; the ramp would cross them over.'
SOLUTION = '3 before 2'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
