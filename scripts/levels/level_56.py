from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two bottles. A big ball rests in the corner of a floor pin sloping down to the right and an
# upright wall pin. Pull the wall first and it rolls right of the roof, down onto the spring
# pad, which throws it back left, under the hole, onto the divider over the far bottle (the
# ramp between the bottles rolls stray pieces back to it); pull the floor first and it drops
# left of the roof into the hole. The gate of the chamber in the right corner lets its small
# balls down the shaft into the near bottle.
LEVEL = {"bg": "#D688DC", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 9.0, 150),           # 1: the floor, sloping down to the right
    ("pin", 2.35, 10.4, 90),           # 2: the wall, pulled up
    ("big", -1.0, 8.8, 2.0),
    # the chamber in the right corner, its gate and the shaft down to the near bottle
    ("wall", 4.3, 12.3, 4.3, 10.65), ("pin", 4.5, 10.45, 180),   # 3: the gate
    ("gen", 5.7, 11.5, 10, 0.6, 0.8),
    ("wall", 4.3, 9.6, 4.3, -3.8), ("post", 4.3, 9.6), ("wall", 4.3, -3.8, 4.15, CHUTE_END),
    ("bowl", 5.6, BOWL_Y, 6),
    # the roof: right of its ridge the drop onto the pad, left of it the hole
    ("post", 1.35, 3.2), ("wall", 1.35, 3.2, 1.9, 2.85), ("wall", 1.35, 3.2, -2.4, 1.9),
    ("wall", 1.35, 3.2, 1.45, 0.6), ("hole", -4.6, 2.3, 2.8),
    ("bouncer", 3.0, -4.4, 130, 8.7),
    # the far bottle, its divider, its side wall and the ramp from the pad
    ("divider", -5.0, -2.7),
    ("wall", -EDGE, -1.0, -6.05, CHUTE_END), ("wall", 1.9, -3.8, -3.15, CHUTE_END),
    ("bowl", -4.6, BOWL_Y, 11)]}

IDEA = 'The spring pad throws the big ball to the far bottle: pull the wall first; the gate fills the near one.'
SOLUTION = '2-1-3, 2-3-1 or 3-2-1'
WRONG = '1-2-3'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
