from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a floor pin sloping down to the right and an upright wall
# pin. Pull the wall first and it rolls right of the roof onto the upper belt, which carries
# it right and drops it onto the lower belt, which carries it back left through the divider
# and its pieces on into the bottle; pull the floor first and it drops left of the roof into
# the hole.
LEVEL = {"bg": "#AF90D4", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.0, 9.2, 148),           # 1: the floor, sloping down to the right
    ("pin", 2.3, 10.4, 90),            # 2: the wall, pulled up
    ("big", -1.0, 9.0, 2.0),
    # the roof: right of its ridge the upper belt, left of it the hole
    ("post", 1.3, 3.0), ("wall", 1.3, 3.0, 2.8, 2.2), ("wall", 1.3, 3.0, -0.6, 1.9), ("wall", 1.3, 3.0, 1.3, 2.0),
    ("hole", -2.2, 1.9, 2.8),
    # the two belts: the upper one runs right, the lower one back left
    ("conveyor", 2.6, 2.0, 4.6, 1.6, 2.5),
    ("conveyor", 7.0, -1.6, 1.8, -1.6, 2.5),
    # the divider over the lower belt: the pieces ride on, off its end into the bottle
    ("divider", 3.4, 0.35),
    ("wall", -0.8, -0.5, -0.95, CHUTE_END), ("wall", EDGE, -2.2, 1.95, CHUTE_END),
    ("bowl", 0.5, BOWL_Y, 15)]}

IDEA = 'Pull the wall first: the big ball rides the upper belt, drops onto the lower one and reaches the bottle.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
