from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two bottles. The big ball rests in the corner of a sloping floor pin and an upright wall
# pin, and the wall is locked: its key is the gate of the chamber of small balls down on the
# left, which fill the left bottle. Pull the gate, then the wall, and the big ball rolls
# right onto the divider over the right bottle; pull the floor before the wall and it drops
# left of the roof into the hole, and the right bottle stays empty.
LEVEL = {"bg": "#E5ACA8", "hint": 3, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("lock", 2.35, 10.0, 90, 3),       # the wall, pulled up once the gate is out
    ("big", -1.0, 8.6, 2.0),
    # The chamber of small balls, its gate (the wall's key) and the left bottle.
    ("hopper", -5.4, 3.0, -2.1, 1.9, 1.4),
    ("pin", -3.8, -2.45, 0),           # the gate, pulled right under the hole
    ("gen", -5.4, 2.0, 10, 0.6, 0.8),
    ("wall", -3.8, -3.0, -5.4 + 1.45, CHUTE_END), ("wall", -EDGE, -3.0, -5.4 - 1.45, CHUTE_END),
    ("bowl", -5.4, BOWL_Y, 7),
    # The roof: the hole on its left, the divider and the right bottle on its right.
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.2, 1.3), ("wall", 1.35, 2.5, -0.6, 1.2),
    ("hole", -2.2, 0.4, 2.8),
    ("divider", 3.9, -0.4), ("wall", 1.35, 2.5, 1.35, -0.9), ("wall", 1.35, -0.9, BX - 1.45, CHUTE_END),
    ("wall", EDGE, 1.5, BX + 1.45, CHUTE_END),
    ("bowl", BX, BOWL_Y, 12)]}

IDEA = 'The wall pin is locked by the gate of the small balls: free the key, then the wall, and leave the floor for last.'
SOLUTION = '3-2-1'
WRONG = '3-1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
