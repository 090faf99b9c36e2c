from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two chambers, two pins, one bottle that needs both.
LEVEL = {"bg": "#6FA8DC", "hint": 1, "pieces": [
    ("frame",), ("hopper", -3.4, 9.8, 5.3, 3.0), ("hopper", 3.4, 9.8, 3.1, 3.0),
    ("pin", -5.1, 5.0, 180), ("pin", 5.1, 2.8, 0), ("chute", 0, 0.2, CHUTE_END, EDGE),
    ("gen", -3.4, 8.8, 8), ("gen", 3.4, 8.8, 8), ("bowl", 0, BOWL_Y, 10)]}

IDEA = 'Two chambers feed one bottle that needs them both: pull both pins, in either order.'
SOLUTION = '1-2 or 2-1'
