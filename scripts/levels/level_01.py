from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# One chamber, one pin, one bottle.
LEVEL = {"bg": "#A589D6", "hint": 1, "pieces": [
    ("frame",), ("hopper", 0, 9.0, 3.5, 4.5, 1.7), ("pin", 3.4, 3.2, 0), ("chute", 0, 1.6, CHUTE_END, EDGE),
    ("gen", 0, 8.0, 14), ("bowl", 0, BOWL_Y, 11)]}

# The first level brings the pin: a free hand shows the drag the first time.
GUIDE = {"kind": "pin", "pin": 1, "caption": "Drag the pin!"}

IDEA = 'One chamber, one pin, one bottle: pull the pin.'
SOLUTION = '1'
