from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two gates one under the other, and a ramp under them that rolls the balls to the floor.
LEVEL = {"bg": "#EA9999", "hint": 3, "pieces": [
    ("frame",), ("hopper", 0.0, 12.3, 9.2, 2.8), ("pin", 3.0, 8.9, 0), ("pin", -3.0, 8.4, 180),
    ("pin", 4.4, 6.4, 20), ("multiply", 0.0, 2.8, 2), ("chute", 0.0, 0.8, CHUTE_END, 2.0),
    ("gen", 0.0, 11.5, 9, 0.8, 1.2), ("bowl", 0.0, BOWL_Y, 20)]}

IDEA = 'Two gates one under the other and a ramp under them.'
SOLUTION = '3 first'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
