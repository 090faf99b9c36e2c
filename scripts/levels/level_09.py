from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two corners side by side, each a big ball between a steep floor pin and an upright wall
# pin. Pull a wall first and its ball rolls off the floor's end towards the middle, inside
# its ridge, down a wide funnel (wide enough for both balls at once) onto the divider over
# the one bottle; pull a floor first and the ball drops straight down beside the wall,
# outside the ridge, into a hole. The bottle needs the small balls of both. Each ball starts
# where it rests, so it sits still in its corner when the first pin goes.
LEVEL = {"bg": "#C27BA0", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 10.6, 110), ("pin", -1.05, 10.6, 90), ("gen", -2.1, 5.47, 1, 1.5, 0.01, False, True),
    ("pin", 5.1, 10.6, 70), ("pin", 1.05, 10.6, 90), ("gen", 2.1, 5.47, 1, 1.5, 0.01, False, True),
    ("post", -2.02, 0.3), ("wall", -2.02, 0.3, -3.1, -0.6), ("hole", -4.6, -0.6, 3.0),
    ("post", 2.02, 0.3), ("wall", 2.02, 0.3, 3.1, -0.6), ("hole", 4.6, -0.6, 3.0),
    ("wall", -2.02, 0.3, -1.75, -0.8), ("wall", 2.02, 0.3, 1.75, -0.8),     # the funnel over the divider
    ("wall", -1.75, -0.8, -2.05, -2.5), ("wall", 1.75, -0.8, 2.05, -2.5), ("post", -1.75, -0.8, 0.4),
    ("post", 1.75, -0.8, 0.4), ("divider", 0.0, -2.2),
    ("wall", -2.05, -2.5, -1.45, CHUTE_END), ("wall", 2.05, -2.5, 1.45, CHUTE_END),
    ("bowl", 0, BOWL_Y, 22)]}

IDEA = 'Two corners, one bottle: each big ball needs its own wall pulled before its floor.'
SOLUTION = '2 before 1, 4 before 3'
MAY_STAY_IN = [1, 3]  # once a wall is out its ball has rolled off the floor pin
