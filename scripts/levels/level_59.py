from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two locks in a row. A big ball rests in the corner of a floor pin sloping down to the left
# and an upright wall pin; the floor is locked, its key is the gate of the chamber at the top
# left, and that gate is locked too, its key being the gate of the pocket under it. The
# pocket's balls and then the chamber's fall onto the breakable lid over the left bottle and
# smash it; then the floor pulled before the wall drops the big ball right of the roof
# onto the divider over the right bottle, while the wall first rolls it into the hole.
LEVEL = {"bg": "#E5A8BF", "hint": 4, "pieces": [
    ("frame",),
    ("lock", 4.5, 8.46, 40, 3),        # 1: the floor, sloping down to the left, locked
    ("pin", -2.35, 9.0, 90),           # 2: the wall, pulled up
    ("big", 1.0, 7.6, 2.0),
    # the top gate's chamber at the top left
    ("wall", -3.6, 12.3, -4.9, 10.2, 0.4, 0.2), ("wall", -EDGE, 12.3, -6.6, 10.2, 0.4, 0.2),
    ("lock", -4.6, 9.9, 0, 4),         # 3: the top gate, the floor's key, locked
    ("gen", -5.8, 11.4, 8, 0.5, 0.5),
    # the pocket under the chamber: its gate is the top gate's key
    ("wall", -4.3, 9.6, -4.3, 7.95), ("pin", -4.6, 7.6, 0),            # 4: the pocket's gate
    ("gen", -5.8, 8.6, 5, 0.4, 0.5),
    # the left column: the breakable lid and the small bottle
    ("breakable", -7.0, 5.0, -4.5, 5.0, 3),
    ("post", -4.3, 7.2), ("wall", -4.3, 7.2, -4.3, -1.0), ("wall", -4.3, -1.0, -5.6 + 1.2, CHUTE_END),
    ("wall", -EDGE, -1.0, -5.6 - 1.2, CHUTE_END),
    # the roof: the hole on its left
    ("post", -1.35, 1.4), ("wall", -1.35, 1.4, -2.2, 0.8), ("hole", -2.8, -0.1, 2.2),
    # the roof's right side: the divider and the right bottle
    ("wall", -1.35, 1.4, 3.2, 0.3), ("divider", 3.9, -1.0),
    ("wall", -1.35, 1.4, -1.35, -0.9), ("wall", -1.35, -0.9, BX - 1.45, CHUTE_END),
    ("wall", EDGE, 1.5, BX + 1.45, CHUTE_END),
    ("bowl", -5.6, BOWL_Y, 7), ("bowl", BX, BOWL_Y, 12)]}

IDEA = 'Two locks in a row: the pocket gate frees the top gate, the top gate frees the floor, and the floor must go before the wall.'
SOLUTION = '4-3-1-2'
WRONG = '4-3-2-1'  # a full order that fails
MAY_STAY_IN = [2]  # once the floor is out the ball has dropped past the wall pin
