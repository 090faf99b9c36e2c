from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a sloping floor pin and an upright wall pin. Pull the
# wall first and it rolls right of the ridge onto a breakable shelf and smashes it: the small
# balls held under the roof at the shelf's low end drop into the middle bottle, and the ball
# breaks over the dividers onto a belt that carries its pieces into the right bottle. Pull
# the floor first and it drops left of the ridge into the hole, and the shelf never breaks.
LEVEL = {"bg": "#C4D490", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("pin", 2.0, 10.0, 90),            # the wall, pulled up
    ("big", -1.0, 8.6, 1.6),
    # The ridge: left of it the hole, right of it the breakable shelf and its small balls.
    ("post", 1.0, 2.5), ("wall", 1.0, 2.5, -1.3, 1.4), ("hole", -2.6, 1.4, 2.6),
    ("wall", 1.0, 2.5, 2.9, 1.3), ("wall", 1.0, 2.5, 1.0, 0.1),
    ("breakable", 1.2, 0.3, 6.9, 0.9, 30),
    ("gen", 2.0, 0.9, 6, 0.5, 0.4),
    # Under the shelf's low end the middle bottle.
    ("wall", 1.0, 0.1, 0.4, CHUTE_END), ("wall", 2.9, -1.6, 3.0, CHUTE_END),
    ("bowl", 1.7, BOWL_Y, 3),
    # Under the rest of the shelf the dividers, and the belt that runs right over the right bottle.
    ("divider", 3.5, -1.2), ("divider", 5.6, -0.4),
    ("conveyor", 3.1, -2.5, 4.3, -2.5, 2.5),
    ("wall", EDGE, -1.0, 7.05, CHUTE_END),
    ("bowl", 5.6, BOWL_Y, 8)]}

IDEA = 'Pull the wall first: the big ball smashes the shelf, its small balls drop into one bottle and the ball breaks into the other.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
