from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A gate and a corner. The gate pin holds a few small balls for the small bottle on the left,
# whenever it is pulled. The big bottle needs more than the big ball's pieces: only the wall
# pulled first rolls the ball right, onto the divider over a multiply block; the floor first
# drops it left of the roof, into the hole.
LEVEL = {"bg": "#E6B8AF", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # 1: the floor, sloping down to the right
    ("pin", 2.35, 10.0, 90),           # 2: the wall, pulled up
    ("big", -1.0, 8.6, 2.0),
    ("pin", -4.3, 5.0, 90),            # 3: the gate
    ("wall", -EDGE, 3.6, -4.5, 2.3), ("gen", -5.9, 4.6, 11, 0.6, 0.6),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.2, 1.3), ("wall", 1.35, 2.5, -0.6, 1.2),
    ("wall", 1.35, 2.5, 1.35, -0.9),
    # the corner's right side: divider, multiply, big bottle
    ("divider", 3.9, -0.4), ("multiply", 3.9, -2.5, 2),
    ("wall", 1.35, -0.9, BX - 1.2, CHUTE_END), ("wall", EDGE, 1.5, BX + 1.2, CHUTE_END),
    # the corner's left side: the hole
    ("hole", -0.9, -1.6, 2.6), ("post", -2.9, 4.6),
    # the gate's small bottle
    ("wall", -EDGE, 0.4, -6.05, CHUTE_END), ("wall", -2.9, 4.6, -3.15, CHUTE_END),
    ("bowl", -4.6, BOWL_Y, 4), ("bowl", BX, BOWL_Y, 21)]}

IDEA = 'The big bottle needs more than the big ball brings: send it through the multiply block.'
SOLUTION = '2 before 1, 3 at any time: 2-1-3, 2-3-1 or 3-2-1'
WRONG = '1-2-3'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
