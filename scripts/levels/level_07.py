from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball sits in the corner of a steep floor pin and a wall pin. The floor first drops it
# left of the roof's post: the roof rolls it left onto the divider over the real bottle. The
# wall first rolls it right of the post, down into the fake bottle.
R = 1.5  # the roof's ridge, just right of the line the ball drops on
LEVEL = {"bg": "#FFD966", "hint": 1, "pieces": [
    ("frame",),
    ("pin", -4.2, 9.6, 140),           # the floor, sloping down to the right
    ("pin", 2.6, 10.2, 90),            # the wall, pulled up
    ("big", 1.4, 6.6, 2.0),
    ("post", R, 3.6), ("wall", R, 3.6, -1.6, 2.0), ("wall", R, 3.6, 3.6, 2.6),
    ("divider", -3.9, 0.0),
    ("wall", -EDGE, 1.0, -BX - 1.45, CHUTE_END), ("wall", R, 3.6, R, -1.0),
    ("wall", R, -1.0, -BX + 1.45, CHUTE_END), ("wall", R, -1.0, 4.2 - 1.45, CHUTE_END),
    ("wall", EDGE, 0.0, 4.2 + 1.45, CHUTE_END),
    ("bowl", -BX, BOWL_Y, 15), ("bowl", 4.2, BOWL_Y, 0)]}

IDEA = 'The fake bottle is a trap: drop the big ball the other way.'
SOLUTION = '1-2'
WRONG = '2-1'  # a full order that fails
MAY_STAY_IN = [2]  # once the floor is out the ball has dropped past the wall pin
