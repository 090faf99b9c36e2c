from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a floor pin sloping down to the left and an upright wall
# pin, and the floor is locked: its key is the gate of the small chamber at the top left. The
# gate's small balls fall down the left column and smash the breakable lid over their own
# bottle; then the floor pulled before the wall drops the big ball right of the roof, down
# onto the divider over the right bottle, while the wall first rolls it left of the roof into
# the hole.
LEVEL = {"bg": "#E0ADD8", "hint": 3, "pieces": [
    ("frame",),
    ("lock", 4.5, 9.46, 40, 3),        # 1: the floor, sloping down to the left, locked
    ("pin", -2.35, 10.0, 90),          # 2: the wall, pulled up
    ("big", 1.0, 8.6, 2.0),
    # the key's chamber at the top left
    ("wall", -3.6, 12.3, -4.9, 9.6, 0.4, 0.2), ("wall", -EDGE, 12.3, -6.6, 9.6, 0.4, 0.2),
    ("pin", -4.6, 9.3, 0),             # 3: the gate, the floor's key
    ("gen", -5.8, 11.4, 8, 0.5, 0.6),
    # the left column: the breakable lid and the small bottle
    ("breakable", -7.0, 5.0, -4.5, 5.0, 3),
    ("post", -4.3, 8.4), ("wall", -4.3, 8.4, -4.3, -1.0), ("wall", -4.3, -1.0, -5.6 + 1.2, CHUTE_END),
    ("wall", -EDGE, -1.0, -5.6 - 1.2, CHUTE_END),
    # the roof: the hole on its left
    ("post", -1.35, 2.5), ("wall", -1.35, 2.5, -2.2, 1.9), ("hole", -2.8, 1.0, 2.2),
    # the roof's right side: the divider and the big bottle
    ("wall", -1.35, 2.5, 3.2, 1.3), ("divider", 3.9, -0.4),
    ("wall", -1.35, 2.5, -1.35, -0.9), ("wall", -1.35, -0.9, BX - 1.45, CHUTE_END),
    ("wall", EDGE, 1.5, BX + 1.45, CHUTE_END),
    ("bowl", -5.6, BOWL_Y, 5), ("bowl", BX, BOWL_Y, 12)]}

IDEA = 'The gate is the floor pin\'s key, and its balls smash the lid over their bottle; then the floor before the wall.'
SOLUTION = '3-1-2'
WRONG = '3-2-1'  # a full order that fails
MAY_STAY_IN = [2]  # once the floor is out the ball has dropped past the wall pin
