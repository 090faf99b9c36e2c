from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball in the corner of a sloping floor pin and an upright wall pin, a fake bottle just
# under it. The floor first drops the ball straight into the fake bottle: the short way. The
# wall first rolls it the other way, off the roof onto a divider by the left side, and its
# small balls go the long way: down a ramp across the whole screen, under the fake bottle,
# to the real bottle on the right.
LEVEL = {"bg": "#F9CB9C", "hint": 2, "pieces": [
    ("frame",),
    ("pin", 5.1, 10.2, 30),            # the floor, sloping down to the left
    ("pin", -2.35, 10.4, 90),          # the wall, pulled up
    ("gen", -1.05, 8.1, 1, 2.0, 0.01, False, True),
    ("post", -1.35, 4.0), ("wall", -1.35, 4.0, -3.0, 3.1), ("wall", -1.35, 4.0, 0.4, 3.5),
    ("divider", -3.6, 2.0),
    ("bowl", 1.7, 3.3, 0),             # the short way
    ("wall", -EDGE, 0.2, 3.1, -4.2),   # the long way
    ("wall", EDGE, -1.0, 5.85, CHUTE_END),
    ("bowl", 4.4, BOWL_Y, 14)]}

IDEA = 'The bottle just below is fake: send the big ball the long way, down the ramp across the screen.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
