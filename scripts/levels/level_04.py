from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball sits in the corner of a floor pin sloping down to the left and an upright wall
# pin. This time the floor goes first: the ball drops straight down, right of the roof, and
# rolls the long way round (right, then back left on the lower ramp) onto the divider over
# the bottle; the wall first rolls it left, down the roof into the hole.
R = -0.75  # the roof's ridge, just left of the line the ball drops on
LEVEL = {"bg": "#93C47D", "hint": 1, "pieces": [
    ("frame",),
    ("pin", 5.1, 9.0, 30),             # the floor, sloping down to the left
    ("pin", -1.95, 10.0, 90),          # the wall, pulled up
    ("big", -0.8, 6.6, 2.2),
    ("post", R, 3.8), ("wall", R, 3.8, -3.7, 2.2), ("wall", R, 3.8, 2.4, 2.5),
    ("hole", -5.35, 0.8, 3.3),
    ("wall", EDGE, 0.6, 2.6, -1.0),    # the lower ramp, back to the left
    ("divider", 1.5, -2.2),
    ("wall", R, 3.8, -0.95, -2.8), ("wall", -0.95, -2.8, 1.2 - 1.45, CHUTE_END),
    ("wall", EDGE, -1.6, 1.2 + 1.45, CHUTE_END),
    ("bowl", 1.2, BOWL_Y, 14)]}

IDEA = 'This time the floor pin must go first, so the big ball drops onto the long way round.'
SOLUTION = '1-2'
WRONG = '2-1'  # a full order that fails
MAY_STAY_IN = [2]  # once the floor is out the ball has dropped past the wall pin
