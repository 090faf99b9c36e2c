from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# One minus block under both ways out of a corner. A big ball sits in the corner of a floor
# pin and an upright wall pin (laid out with the wall on the left and built mirrored, so on
# the screen the wall stands on the right). The wall first rolls it past the roof's ridge on
# the wall's side, onto the divider: its pieces fall on the -4 block, which eats four of them
# and goes, and the rest fill the bottle. The floor first drops it on the other side, and the
# funnel brings it whole to the minus block, which swallows it.
LID_END = -5.6  # the chute reaches into the bottle's neck: balls turned away by the lid wait on it

LEVEL = {"bg": "#A4C2F4", "hint": 2, "mirror": True, "pieces": [
    ("frame",),
    ("pin", 5.1, 10.4, 30),            # the floor (mirrored: sloping down to the right)
    ("pin", -2.0, 10.6, 90),           # the wall, pulled up
    ("big", 0.6, 9.2, 1.6),
    ("post", -1.05, 4.0), ("wall", -1.05, 4.0, -3.4, 3.0), ("wall", -1.05, 4.0, 0.2, 3.0),
    ("divider", -4.4, 1.3), ("wall", -EDGE, 3.8, -6.0, 2.3),
    ("wall", -EDGE, 0.2, -3.0, -2.1), ("wall", 3.4, 3.4, 1.0, -2.1),
    ("minus", -1.0, -2.6, 4),
    ("wall", -3.0, -2.1, -1.0 - 1.3, LID_END), ("wall", 1.0, -2.1, -1.0 + 1.3, LID_END),
    ("bowl", -1.0, BOWL_Y, 10)]}

IDEA = 'One minus block under both ways out: broken, the big ball pays four pieces; whole, it is swallowed.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
