from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball sits in the corner of a floor pin sloping down to the left and an upright wall
# pin. The wall first rolls it left of the roof, onto the divider: its pieces fall through
# the x3 block into the bottle. The floor first drops it straight down, right of the roof,
# onto the minus block that swallows it whole.
LEVEL = {"bg": "#B6D7A8", "hint": 2, "pieces": [
    ("frame",),
    ("pin", 5.1, 9.0, 30),             # the floor, sloping down to the left
    ("pin", -2.0, 10.4, 90),           # the wall, pulled up
    ("big", 1.5, 8.6, 1.6),
    ("post", -1.05, 3.4), ("wall", -1.05, 3.4, -3.2, 2.2), ("wall", -1.05, 3.4, 0.6, 2.2),
    ("divider", -5.3, 0.7),
    ("multiply", -4.2, -1.0, 3),
    ("wall", -1.05, 3.4, -1.05, -0.6), ("wall", -1.05, -0.6, -4.4 + 1.45, CHUTE_END),
    ("wall", -EDGE, 0.0, -4.4 - 1.45, CHUTE_END),
    ("minus", 2.6, 0.4, 1),
    ("bowl", -4.4, BOWL_Y, 26)]}

IDEA = 'Pull the wall first and the big ball breaks over the x3 block; the floor first drops it on the minus block.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
