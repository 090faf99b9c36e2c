from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two big balls over a divider that breaks them into small ones over the bottle; the ramp
# pin rolls them past it to the floor, so it goes first.
LEVEL = {"bg": "#FFD966", "hint": 2, "pieces": [
    ("frame",), ("hopper", -3.4, 12.3, 8.3, 3.2, 1.9), ("pin", 0.2, 8.0, 0),
    ("pin", -5.1, 6.6, 160),            # ramp down to the right, pulled out up and left
    ("divider", -3.4, 3.2), ("chute", -3.4, 1.2, CHUTE_END, 3.4),
    ("big", -4.4, 11.0), ("big", -2.4, 11.6), ("bowl", -3.4, BOWL_Y, 14)]}

IDEA = 'Big balls over a divider that breaks them over the bottle; the ramp pin rolls them past it.'
SOLUTION = '2-1'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
