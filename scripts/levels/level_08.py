from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball sits by the left side in the corner of a floor pin sloping down to the left and
# a wall pin. The wall first rolls it left of the roof's post, down by the side onto the ramp
# that carries it to the divider over the bottle; the floor first drops it right of the post,
# down the roof onto the minus block, which swallows it whole.
R = -4.05  # the roof's ridge, just left of the line the ball drops on
LEVEL = {"bg": "#8E7CC3", "hint": 2, "pieces": [
    ("frame",),
    ("pin", 2.2, 9.4, 30),             # the floor, sloping down to the left
    ("pin", -5.2, 10.2, 90),           # the wall, pulled up
    ("big", -4.0, 7.4, 2.0),
    ("post", R, 4.6), ("wall", R, 4.6, R, 3.4), ("wall", R, 4.6, -0.2, 3.0),
    ("minus", 1.9, 1.6, 1),
    ("wall", -EDGE, 1.8, -4.8, 0.5), ("divider", -3.9, -0.4),
    ("wall", -EDGE, -0.4, -3.0 - 1.45, CHUTE_END), ("wall", -0.6, 3.16, -0.6, -1.0),
    ("wall", -0.6, -1.0, -3.0 + 1.45, CHUTE_END),
    ("bowl", -3.0, BOWL_Y, 13)]}

IDEA = 'The minus block swallows the big ball whole: send it down the side to the divider.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
