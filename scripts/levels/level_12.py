from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two real bottles. The right one is filled by a gate of small balls on a shelf; the left one
# needs the big ball, which sits in the corner of a steep floor pin and an upright wall pin
# over a roof. The wall first rolls the ball left of the roof, onto the divider over the left
# bottle; the floor first drops it right of the roof, into the right bottle with the gate's
# balls, and the left one stays empty.
LEVEL = {"bg": "#9FC5E8", "hint": 2, "pieces": [
    ("frame",),
    ("pin", 5.1, 10.2, 45),            # the floor, sloping down to the left
    ("pin", -1.45, 10.4, 90),          # the wall, pulled up
    ("pin", 4.3, 3.2, 90),             # the gate in front of the shelf of small balls
    ("gen", -0.15, 6.8, 1, 2.0, 0.01, False, True),
    ("post", -0.45, 1.6), ("wall", -0.45, 1.6, -2.2, 0.6), ("wall", -0.45, 1.6, 1.3, 0.5),
    ("divider", -3.3, -3.0),           # low in the chute, where every path of the big ball meets,
    ("wall", -0.45, 1.6, -0.45, -2.0), ("wall", -0.45, -2.0, -BX + 1.45, CHUTE_END),
    ("wall", -EDGE, 0.5, -BX - 1.45, CHUTE_END),
    ("wall", EDGE, 1.4, 4.7, 0.2), ("gen", 5.8, 3.4, 14, 0.8, 0.8),
    ("wall", 1.3, 0.5, BX - 1.45, CHUTE_END), ("wall", EDGE, -1.0, BX + 1.45, CHUTE_END),
    ("bowl", -BX, BOWL_Y, 9), ("bowl", BX, BOWL_Y, 8)]}

IDEA = 'The left bottle needs the big ball, the right one has its gate: roll the ball left, do not drop it.'
SOLUTION = '2-1-3 or 2-3-1 or 3-2-1'
WRONG = '1-2-3'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
