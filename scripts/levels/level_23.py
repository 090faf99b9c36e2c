from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball in a corner high on the right, over a long slope. The floor pulled first drops the
# ball right of the ridge: it runs down the long slope onto the divider over the bottle. The wall
# first rolls it left of the ridge, down the short side into the fake bottle.
LEVEL = {"bg": "#C9DAF8", "hint": 1, "pieces": [
    ("frame",),
    ("pin", 5.1, 8.6, 30),             # 1: the floor, sloping down to the left
    ("pin", -2.35, 10.0, 90),          # 2: the wall, pulled up
    ("big", 1.0, 8.6, 2.0),
    ("post", -1.35, 3.6), ("wall", -1.35, 3.6, 3.0, 0.4), ("wall", -1.35, 3.6, -2.8, 2.5),
    # the long slope's end: divider and bottle
    ("divider", 3.7, -1.3), ("wall", 1.0, 1.85, 1.0, -0.9), ("wall", 1.0, -0.9, BX - 1.45, CHUTE_END),
    ("wall", EDGE, 1.5, BX + 1.45, CHUTE_END),
    # the short side: the fake bottle
    ("wall", -EDGE, 4.0, -5.1, 2.0), ("bowl", -3.8, 1.5, 0),
    ("bowl", BX, BOWL_Y, 13)]}

IDEA = 'Over a long slope: the floor first sends the big ball down it, the wall first into the fake bottle.'
SOLUTION = '1-2'
WRONG = '2-1'  # a full order that fails
MAY_STAY_IN = [2]  # once the floor is out the ball has dropped past the wall pin
