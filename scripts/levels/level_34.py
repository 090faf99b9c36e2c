from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a sloping floor pin and an upright wall pin, and the wall
# is locked: its key is the gate of the small chamber on the right. Pull the gate, then the
# wall, and the big ball rolls right onto the divider over the bottle; pull the floor before
# the wall and it drops left of the roof into the hole.
LEVEL = {"bg": "#E8B4D8", "hint": 3, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("lock", 2.35, 10.0, 90, 3),       # the wall, pulled up once the gate is out
    ("big", -1.0, 8.6, 2.0),
    ("wall", 3.6, 12.3, 4.9, 9.6, 0.4, 0.2), ("wall", 7.4, 12.3, 6.6, 9.6, 0.4, 0.2),
    ("pin", 4.6, 9.3, 180),            # the gate of the small chamber: the wall's key
    ("gen", 5.9, 11.6, 4, 0.6, 0.6),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.2, 1.3), ("wall", 1.35, 2.5, -0.6, 1.2),
    ("divider", 3.9, -0.4), ("wall", 1.35, 2.5, 1.35, -0.9), ("wall", 1.35, -0.9, BX - 1.45, CHUTE_END),
    ("wall", EDGE, 1.5, BX + 1.45, CHUTE_END),
    ("hole", -2.2, 0.4, 2.8), ("bowl", BX, BOWL_Y, 14)]}

IDEA = 'The wall pin is locked until its key, the gate pin, is out: pull the gate, then the wall, then the floor.'
SOLUTION = '3-2-1'
WRONG = '1-3-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin

GUIDE = {"kind": "lock", "pin": 3, "caption": "Free the key pin first!"}
