from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# The ramp pin rolls the balls on to a deep minus block that takes them all; pulled
# first, it lets them drop through a multiply block into the bottle.
LEVEL = {"bg": "#7EC8A9", "hint": 2, "pieces": [
    ("frame",), ("hopper", 0.0, 12.3, 9.2, 2.8), ("pin", 3.0, 8.9, 0),
    ("pin", 4.4, 7.0, 20), ("minus", -4.2, 3.6, 20), ("multiply", 0.0, 3.0, 2), ("chute", 0.0, 0.8, CHUTE_END, 2.4),
    ("gen", 0.0, 11.5, 10, 0.8, 1.2), ("bowl", 0.0, BOWL_Y, 22)]}

IDEA = 'The ramp pin rolls the balls on to a deep minus block; pulled first, they meet a multiply block.'
SOLUTION = '2-1'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
