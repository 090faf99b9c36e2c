from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball sits in the corner of a sloping floor pin and an upright wall pin. The pin
# pulled first decides where it goes: the wall first rolls it right, onto the divider over
# the bottle; the floor first drops it straight down, left of the roof, into the hole.
LEVEL = {"bg": "#F6B26B", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("pin", 2.35, 10.0, 90),           # the wall, pulled up
    ("big", -1.0, 8.6, 2.0),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.2, 1.3), ("wall", 1.35, 2.5, -0.6, 1.2),
    ("divider", 3.9, -0.4), ("wall", 1.35, 2.5, 1.35, -0.9), ("wall", 1.35, -0.9, BX - 1.45, CHUTE_END),
    ("wall", EDGE, 1.5, BX + 1.45, CHUTE_END),
    ("hole", -2.2, 0.4, 2.8), ("bowl", BX, BOWL_Y, 12)]}

IDEA = 'The pin pulled first decides where the big ball rolls.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
