from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two bottles. A big ball rests in a V of a steep pin on the left and a shallow pin on the
# right, and the shallow one is locked: its key is the gate of the pocket of small balls in
# the right shaft, which drop straight into the small bottle. Pull the gate, then the
# shallow pin, and the ball tips right of the roof onto the divider over the middle bottle;
# pull the steep pin before the shallow one and it tips left of the roof into the hole.
LEVEL = {"bg": "#88AFDC", "hint": 1, "pieces": [
    ("frame",),
    ("pin", 5.5, 3.0, 180),            # 1: the gate of the pocket, the shallow pin's key
    ("gen", 6.05, 4.6, 8, 0.6, 0.6),
    ("lock", 5.0, 8.0, 30, 1),         # 2: the shallow side of the V, pulled up to the right
    ("pin", -4.9, 10.2, 120),          # 3: the steep side of the V, pulled up to the left
    ("big", -1.05, 6.6, 2.0),
    # the right shaft: the pocket over the gate, and under it the small bottle
    ("post", 4.9, 6.2), ("wall", 4.9, 6.2, 4.9, -1.0), ("wall", 4.9, -1.0, 5.65 - 1.2, CHUTE_END),
    ("wall", EDGE, -1.0, 5.65 + 1.2, CHUTE_END),
    # the roof under the V: right of its ridge the divider and the middle bottle, left of it the hole
    ("post", -1.0, 2.6), ("wall", -1.0, 2.6, 1.6, 1.2), ("wall", -1.0, 2.6, -2.8, 1.6),
    ("wall", -1.0, 2.6, -1.0, -0.6), ("wall", -1.0, -0.6, 1.9 - 1.45, CHUTE_END),
    ("divider", 2.6, 0.0),
    ("wall", 4.9, -1.0, 1.9 + 1.45, CHUTE_END),
    ("hole", -4.3, 1.0, 2.8),
    ("bowl", 1.9, BOWL_Y, 12), ("bowl", 5.65, BOWL_Y, 5)]}

IDEA = 'The shallow pin waits for the gate, whose balls fill the small bottle; then it must go before the steep one.'
SOLUTION = '1-2-3'
WRONG = '1-3-2'  # a full order that fails
MAY_STAY_IN = [3]  # once the shallow pin is out the ball has tipped past the steep one
