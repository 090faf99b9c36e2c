from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A ramp pin under the chamber rolls the balls past the bottle: it goes first.
LEVEL = {"bg": "#F6B26B", "hint": 2, "pieces": [
    ("frame",), ("hopper", 0, 11.0, 6.2, 3.5), ("pin", 3.6, 5.9, 0),
    ("pin", 4.4, 4.2, 20),              # ramp down to the left, pulled out up and right
    ("chute", 0, 0.5, CHUTE_END, 2.0),
    ("gen", 0, 10.0, 15), ("bowl", 0, BOWL_Y, 12)]}

IDEA = 'A ramp pin under the chamber rolls the balls past the bottle: it goes first.'
SOLUTION = '2-1'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
