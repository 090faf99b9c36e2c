from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A multiply block triples the balls; the ramp pin below it tips them into a hole.
LEVEL = {"bg": "#E06666", "hint": 2, "pieces": [
    ("frame",), ("hopper", -3.0, 12.0, 8.2, 2.8), ("pin", 0.3, 7.9, 0), ("multiply", -3.0, 5.2, 3),
    ("pin", -5.1, 2.6, 160),            # ramp down to the right into the hole
    ("hole", 2.1, -0.8, 3.6, 3.0), ("post", 0.3, -0.8), ("post", 3.9, -0.8),
    ("wall", -EDGE, 0.4, -4.75, -4.4), ("wall", 0.3, -0.8, -1.25, -4.4),
    ("gen", -3.0, 11.0, 7, 0.8, 1.2), ("bowl", -3.0, BOWL_Y, 22)]}

IDEA = 'A multiply block triples the balls; the ramp pin below it tips them into a hole.'
SOLUTION = '2-1'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
