from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in a V of a steep pin on the left and a shallow pin on the right. The
# shallow one is locked: its key is the gate of the small chamber in the right corner. Pull
# the gate, then the shallow pin, and the ball tips right of the roof onto the divider over
# the bottle; pull the steep pin first and it tips left of the roof into the hole.
LEVEL = {"bg": "#B6A8E5", "hint": 1, "pieces": [
    ("frame",),
    ("wall", 3.9, 12.3, 5.6, 10.7),
    ("pin", 5.5, 10.45, 180),           # 1: the gate of the small chamber, the shallow pin's key
    ("gen", 6.3, 11.6, 5, 0.6, 0.5),
    ("lock", 5.0, 8.0, 30, 1),         # 2: the shallow side of the V, pulled up to the right
    ("pin", -4.9, 10.2, 120),          # 3: the steep side of the V, pulled up to the left
    ("big", -1.05, 6.6, 2.0),
    # the roof under the V: right of its ridge the divider and the bottle, left of it the hole
    ("post", -1.0, 2.6), ("wall", -1.0, 2.6, 1.6, 1.2), ("wall", -1.0, 2.6, -2.8, 1.6),
    ("wall", -1.0, 2.6, -1.0, -0.6), ("wall", -1.0, -0.6, BX - 1.45, CHUTE_END),
    ("divider", 3.0, 0.2),
    ("wall", EDGE, 1.0, BX + 1.45, CHUTE_END),
    ("hole", -4.3, 1.0, 2.8), ("bowl", BX, BOWL_Y, 15)]}

IDEA = 'The shallow pin is locked until the gate is out, and it must go before the steep one.'
SOLUTION = '1-2-3'
WRONG = '3-1-2'  # a full order that fails
MAY_STAY_IN = [3]  # once the shallow pin is out the ball has tipped past the steep one
