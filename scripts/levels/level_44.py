from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a sloping floor pin and an upright wall pin. Under them a
# long ramp leads to the bottle on the left, its last stretch a breakable wall over a hole.
# Pull the wall first and the ball rolls right of the roof onto the divider: its pieces roll
# down the ramp and over the breakable wall, which they cannot break, into the bottle. Pull
# the floor first and the whole ball drops left of the ridge onto the breakable wall, smashes
# it at once and falls into the hole.
LEVEL = {"bg": "#88DC95", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("pin", 2.35, 10.0, 90),           # the wall, pulled up
    ("big", -1.0, 8.6, 2.0),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.2, 1.3),
    ("wall", 1.35, 2.5, 1.35, -0.9),
    ("divider", 3.7, 0.5),
    # The ramp: solid on the right, breakable over the hole, into the bottle's chute.
    ("wall", EDGE, -0.8, 0.6, -3.05),
    ("breakable", -3.0, -4.45, 0.9, -3.25, 40),
    ("hole", -0.6, -4.7, 3.4),
    ("wall", -EDGE, -2.5, -5.55, CHUTE_END),
    ("bowl", -4.1, BOWL_Y, 12)]}

IDEA = 'The breakable wall carries the small balls but breaks under the big one: pull the wall first so the ball breaks up before it gets there.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
