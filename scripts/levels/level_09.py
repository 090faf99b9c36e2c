from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball sits high on the right in the corner of a floor pin sloping down to the right
# and a wall pin. The floor first drops it left of the roof's post onto the long ramp that
# carries it across the screen to the divider over the far bottle on the left; the wall
# first rolls it right of the post, the short way down into the hole right under it.
R = 3.6  # the roof's ridge, just right of the line the ball drops on
LEVEL = {"bg": "#C27BA0", "hint": 1, "pieces": [
    ("frame",),
    ("pin", -2.85, 10.2, 150),          # the floor, sloping down to the right
    ("pin", 4.6, 10.4, 90),            # the wall, pulled up
    ("big", 2.6, 8.6, 2.0),
    ("post", R, 3.4), ("wall", R, 3.4, -2.0, 0.8), ("wall", R, 3.4, 4.35, 3.0),
    ("hole", 5.8, 2.2, 2.9),
    ("divider", -4.6, 0.4),
    ("wall", -EDGE, -0.8, -BX - 1.45, CHUTE_END), ("wall", 0.0, 1.72, -0.6, -1.5),
    ("wall", -0.6, -1.5, -BX + 1.45, CHUTE_END),
    ("bowl", -BX, BOWL_Y, 15)]}

IDEA = 'The bottle right under the ball is a trap: send it down the long ramp to the far one.'
SOLUTION = '1-2'
WRONG = '2-1'  # a full order that fails
MAY_STAY_IN = [2]  # once the floor is out the ball has dropped past the wall pin
