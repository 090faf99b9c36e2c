from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a sloping floor pin and an upright wall pin, on the
# right. Pull the wall first and it rolls left, down onto a breakable wall that it smashes at
# once, and on to the divider over the bottle; pull the floor first and it drops right of
# the roof into the fake bottle.
LEVEL = {"bg": "#F7C6A3", "hint": 2, "pieces": [
    ("frame",),
    ("pin", 5.1, 8.6, 30),             # the floor, sloping down to the left
    ("pin", -2.35, 10.0, 90),          # the wall, pulled up
    ("big", 1.0, 8.6, 2.0),
    ("post", -1.35, 2.5), ("wall", -1.35, 2.5, -3.4, 1.6), ("wall", -1.35, 2.5, 0.8, 1.2),
    # The left column: the breakable wall across it, the divider and the bottle.
    ("wall", -1.35, 2.5, -1.35, -0.9), ("wall", -1.35, -0.9, -(BX - 1.45), CHUTE_END),
    ("wall", -EDGE, 1.5, -(BX + 1.45), CHUTE_END),
    ("breakable", -6.9, 0.9, -1.55, 0.9, 9),
    ("divider", -3.9, -1.0), ("bowl", -BX, BOWL_Y, 12),
    # The right side: a ramp into the fake bottle.
    ("wall", 0.8, 1.2, 2.2, 0.2), ("chute", BX, 0.5, CHUTE_END, 2.4), ("bowl", BX, BOWL_Y, 0)]}

IDEA = 'A big ball smashes a breakable wall at once: pull the wall first so it rolls onto it.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin

GUIDE = {"kind": "breakable", "pin": 2, "caption": "Big balls smash walls!"}
