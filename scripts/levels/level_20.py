import math

from level_parts import *  # noqa: F401,F403 (the pieces and standard places)


def corner(wall_x, low_y, s, size, slope):
    """A big ball in the corner of a steep floor pin and an upright wall pin beside a side wall:
    s = -1 puts the wall pin on the left (the floor rises to the right), s = +1 on the right."""
    low_x = wall_x - s * 2.25
    head = (low_x - s * 6.0 * math.cos(math.radians(slope)), low_y + 6.0 * math.sin(math.radians(slope)))
    return [("pin", head[0], head[1], 180 - slope if s > 0 else slope),
            ("pin", wall_x, low_y + 4.4, 90),
            ("big", wall_x - s * 1.3, low_y + 2.2, size)]


# Two corners by the side walls, each ball for its own bottle. The left one wants its wall out
# first: its ball rolls left, down the ramp onto the divider over the left bottle; dropped
# straight it slides down the leaning roof into the middle bottle, which cannot take both.
# The right one wants its floor out first: its ball drops straight, left of its roof, onto
# the divider over the middle bottle; rolled right it falls into the fake bottle.
LEVEL = {"bg": "#B7B7E0", "hint": 2, "pieces": [
    ("frame",),
    *corner(-5.3, 5.6, -1, 2.0, 55),    # pins 1 (floor) and 2 (wall)
    *corner(5.3, 1.6, 1, 2.2, 70),      # pins 3 (floor) and 4 (wall)
    # the left corner's roof leans right: under it a ramp rolls the ball onto the divider over
    # the left bottle; on it the ball slides down to the middle bottle
    ("post", -4.3, 3.1), ("wall", -4.3, 3.1, -1.6, -1.6), ("wall", -EDGE, 0.3, -5.6, -0.6),
    ("divider", -4.3, -2.2), ("wall", -1.6, -1.6, -3.15, CHUTE_END), ("wall", -EDGE, -2.5, -6.05, CHUTE_END),
    # the right corner's roof: the straight drop leads left to the middle bottle
    ("post", 4.1, 0.6), ("wall", 4.1, 0.6, 4.1, -3.2), ("divider", 1.65, -2.4),
    ("wall", 4.1, -3.2, 3.25, CHUTE_END), ("wall", -1.6, -1.6, 0.35, CHUTE_END),
    ("bowl", -4.6, BOWL_Y, 10), ("bowl", 1.8, BOWL_Y, 16), ("bowl", 5.6, BOWL_Y, 0)]}

IDEA = 'Two corners, two bottles: the left ball wants its wall out first, the right one its floor.'
SOLUTION = '2 before 1, 3 before 4: 2-1-3-4, 2-3-1-4, 2-3-4-1, 3-2-1-4, 3-2-4-1 or 3-4-2-1'
WRONG = '1-2-3-4'  # a full order that fails
MAY_STAY_IN = [1, 4]
