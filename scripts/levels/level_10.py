from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Everything at once: a big ball for the divider, a multiply and a minus block, a hole
# behind a ramp pin, two bottles and a fake one between them.
LEVEL = {"bg": "#6D9EEB", "hint": 3, "pieces": [
    ("frame",), ("hopper", -4.0, 12.3, 9.5, 2.5, 1.9), ("hopper", CX, 12.3, 10.0, 2.4),
    ("pin", -0.8, 9.2, 0), ("pin", GATE_X, 9.7, 0),
    ("pin", GATE_X, 5.6, 20),           # ramp down to the left into the hole
    ("divider", -4.0, 5.5), ("wall", -1.6, 8.6, -1.6, 1.0), ("post", -1.6, 8.6),
    ("wall", -1.6, 1.0, -2.75, -4.4), ("wall", -EDGE, 2.0, -6.25, -4.4),
    ("multiply", CX, 7.6, 3), ("minus", 4.4, 1.2, 6),
    ("hole", -0.2, 2.8, 2.8, 3.4), ("post", 1.2, 2.8),
    ("wall", 1.9, -0.5, 2.75, -4.4), ("wall", EDGE, 0.5, 6.25, -4.4),
    ("big", -4.0, 11.0, 1.7), ("gen", CX, 11.5, 6, 0.8, 1.0),
    ("bowl", -4.5, BOWL_Y, 13), ("bowl", 0.0, BOWL_Y, 0), ("bowl", 4.5, BOWL_Y, 12)]}

IDEA = 'A big ball, a multiply and a minus block, a hole behind a ramp pin and a fake bottle.'
SOLUTION = '3 before 2'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
