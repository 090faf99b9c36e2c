from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two gates and a corner, two bottles. A big ball sits in the corner of a floor pin sloping
# down to the left and an upright wall pin. The wall first rolls it left of the roof, onto the
# divider over the left chamber: its pieces join the chamber's small balls, and the left gate
# lets them all into the left bottle, which needs both. The floor first drops it right of the
# roof, into the hole. The right gate lets its chamber's balls through an x2 block into the
# right bottle.
LID_END = -5.6  # the chutes reach into the bottles' necks: balls turned away by a lid wait on it

LEVEL = {"bg": "#EA9999", "hint": 2, "pieces": [
    ("frame",),
    ("pin", 5.1, 10.4, 30),            # the floor, sloping down to the left
    ("pin", -2.0, 10.6, 90),           # the wall, pulled up
    ("pin", -5.1, -1.9, 180),          # the left chamber's gate
    ("pin", 5.1, 2.6, 0),              # the right chamber's gate
    ("big", 0.6, 9.2, 1.6),
    ("post", -1.05, 4.0), ("wall", -1.05, 4.0, -3.4, 3.0), ("wall", -1.05, 4.0, 0.2, 3.0),
    ("divider", -4.4, 1.3), ("wall", -EDGE, 3.8, -6.0, 2.3),
    ("hopper", -3.8, 1.0, -1.6, 3.2, 1.6), ("wall", -0.6, 1.0, -0.6, 2.4), ("gen", -3.8, 0.2, 6, 0.8, 1.0),
    ("wall", -3.8 - 1.85, -1.6, -3.8 - 1.3, LID_END), ("wall", -3.8 + 1.85, -1.6, -3.8 + 1.3, LID_END),
    ("hole", 1.0, 1.4, 2.0),
    ("hopper", 4.0, 5.6, 2.9, 2.4, 1.5), ("gen", 4.0, 5.0, 8, 0.8, 1.0),
    ("multiply", 4.2, 0.6, 2),
    ("wall", 2.2, -0.4, 3.1, LID_END), ("wall", EDGE, 0.4, 5.7, LID_END),
    ("bowl", -3.8, BOWL_Y, 18), ("bowl", 4.4, BOWL_Y, 20)]}

IDEA = 'A corner and two gates: the big ball\'s pieces need the left gate, and the right gate\'s balls need the x2 block.'
SOLUTION = '2 before 1, the gates 3 and 4 at any time: 2-1-3-4, 3-2-4-1, 4-2-1-3 ...'
WRONG = '1-2-3-4'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
