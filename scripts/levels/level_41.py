from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a floor pin sloping down to the right and an upright wall
# pin. Pull the floor first and it drops left of the roof, rolls down to the spring pad in the
# left column, and the pad throws it across the level, under the hole, onto the divider on the
# right; its pieces fall through the x3 block into the bottle. Pull the wall first and it rolls
# right of the roof into the hole, where the pad cannot reach it.
LEVEL = {"bg": "#C9E5A8", "hint": 1, "pieces": [
    ("frame",),
    ("pin", -5.1, 9.4, 150),           # 1: the floor, sloping down to the right
    ("pin", 2.35, 10.8, 90),           # 2: the wall, pulled up
    ("big", -0.2, 9.4, 2.0),
    # the roof: the slope down to the left column, and the hole on the right
    ("post", 1.35, 5.0), ("wall", 1.35, 5.0, -3.0, 2.6), ("wall", 1.35, 5.0, 3.5, 3.6),
    ("hole", 5.2, 3.6, 3.4),
    # the left column leads onto the pad, which throws the ball up and to the right
    ("wall", -EDGE, 0.0, -5.2, -3.6), ("bouncer", -4.2, -4.6, 55, 10.1),
    # the low wall, the divider, the x3 block and the bottle
    ("post", 1.6, -2.0), ("wall", 1.6, -2.0, BX - 1.45, CHUTE_END),
    ("wall", EDGE, -0.5, BX + 1.45, CHUTE_END),
    ("divider", 4.6, -1.2), ("multiply", 3.6, -3.2, 3),
    ("bowl", BX, BOWL_Y, 22)]}

IDEA = 'The spring pad throws the big ball across to the x3 block: pull the floor first so it rolls down to the pad.'
SOLUTION = '1-2'
WRONG = '2-1'  # a full order that fails
MAY_STAY_IN = [2]  # once the floor is out the ball has dropped past the wall pin
