from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# The ramp pin leads into a fake bottle; pulled first, the balls drop into the real one.
LEVEL = {"bg": "#93C47D", "hint": 2, "pieces": [
    ("frame",), ("hopper", 3.0, 11.5, 6.2, 3.3), ("pin", -0.6, 5.9, 180),
    ("pin", 5.1, 3.8, 25),              # ramp down to the left, to the fake bottle
    ("chute", 3.4, 0.4, CHUTE_END, 2.3), ("wall", -EDGE, 0.6, -5.25, -4.4), ("wall", -0.6, 0.0, -1.75, -4.4),
    ("post", -0.6, 0.0),
    ("gen", 3.0, 10.5, 16), ("bowl", 3.4, BOWL_Y, 13), ("bowl", -3.5, BOWL_Y, 0)]}

IDEA = 'The ramp pin leads into a fake bottle; pulled first, the balls drop into the real one.'
SOLUTION = '2-1'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
