from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two ways down to one bottle: past a minus 10 or past a minus 3.
LEVEL = {"bg": "#76A5AF", "hint": 2, "pieces": [
    ("frame",), ("hopper", 0.0, 12.0, 8.2, 3.5), ("pin", 3.6, 7.9, 0),
    ("pin", 3.0, 6.2, 20),              # ramp down to the left, pulled out up and right
    ("minus", -4.5, 1.0, 10), ("minus", 0.0, 3.0, 3), ("chute", 0, 0.8, CHUTE_END, EDGE),
    ("gen", 0.0, 11.0, 20), ("bowl", 0.0, BOWL_Y, 14)]}

IDEA = 'Two ways down to one bottle: past a minus 10 or past a minus 3.'
SOLUTION = '2-1'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
