from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a sloping floor pin and an upright wall pin, over a ridge
# between two belts that run apart. Pull the wall first and it rolls right of the ridge onto
# the right belt, which carries it off its end onto the divider over the bottle; pull the
# floor first and it drops left of the ridge onto the left belt, which carries it into the
# hole.
LEVEL = {"bg": "#A5D490", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("pin", 2.35, 10.0, 90),           # the wall, pulled up
    ("big", -1.0, 8.6, 2.0),
    # The ridge and the wall under it between the two belts.
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 2.6, 1.7), ("wall", 1.35, 2.5, 0.1, 1.7),
    ("wall", 1.35, 2.5, 1.35, -1.0),
    # The left belt runs left, into the hole.
    ("conveyor", 1.15, 0.0, -4.4, 0.0, 2.5),
    ("hole", -5.6, 0.0, 2.4),
    # The right belt runs right, off its end onto the divider over the bottle.
    ("conveyor", 1.55, -0.6, 3.4, -0.6, 2.5),
    ("divider", 4.3, -1.8),
    ("wall", 2.6, -0.9, 2.95, CHUTE_END), ("wall", EDGE, -1.5, 5.85, CHUTE_END),
    ("bowl", 4.4, BOWL_Y, 14)]}

IDEA = 'Two belts run apart under the big ball: the pin pulled first decides which one it lands on.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
