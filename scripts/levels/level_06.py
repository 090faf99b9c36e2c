from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball sits in the corner of a floor pin sloping down to the left and a wall pin. The
# wall first rolls it left, down the roof onto the divider, and its small balls fall through
# the x2 block into the bottle, which needs more than the big ball alone makes; the floor
# first drops it right of the roof's post, down into the hole.
LEVEL = {"bg": "#76A5AF", "hint": 2, "pieces": [
    ("frame",),
    ("pin", 5.1, 9.4, 35),             # the floor, sloping down to the left
    ("pin", -1.8, 10.2, 90),           # the wall, pulled up
    ("big", -0.6, 7.0, 2.0),
    ("post", -0.7, 4.0), ("wall", -0.7, 4.0, -3.6, 2.8), ("wall", -0.7, 4.0, 1.6, 3.0),
    ("hole", 2.8, 2.6, 2.6),
    ("divider", -4.6, 1.2),
    ("wall", -EDGE, 0.4, -5.4, -1.4), ("wall", -0.7, 4.0, -0.7, 1.0), ("wall", -0.7, 1.0, -1.4, -1.4),
    ("multiply", -BX, -2.2, 2),
    ("wall", -5.4, -1.4, -BX - 1.45, CHUTE_END), ("wall", -1.4, -1.4, -BX + 1.45, CHUTE_END),
    ("bowl", -BX, BOWL_Y, 24)]}

IDEA = 'The bottle needs more balls than the big ball makes: send it through the x2 block.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
