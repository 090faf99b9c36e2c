from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Three bottles, one of them fake. The big ball rests in the corner of a floor pin sloping
# down to the right and a wall pin: the wall pulled first rolls it right of the roof, onto
# the divider over the right bottle; the floor first drops it left of the roof, into the
# fake bottle. Small balls wait in two wedges, each between a steep gate pin and a side wall:
# the right ones fall into the right bottle, which needs them and the big ball's pieces
# together; the left ones fall into the left bottle, which needs only them.
LEVEL = {"bg": "#D9EAD3", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("pin", 2.35, 10.0, 90),           # the wall, pulled up
    ("pin", 4.6, 10.6, 120),           # the right gate: a steep pin against the side wall
    ("pin", -4.0, 4.6, 60),            # the left gate, lower down
    ("big", -1.0, 8.6, 2.0), ("gen", 6.2, 9.6, 12, 0.8, 0.6), ("gen", -6.2, 3.2, 9, 0.8, 0.6),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.2, 1.3), ("wall", 1.35, 2.5, -0.6, 1.2),
    ("divider", 4.1, 0.2), ("wall", 1.35, 2.5, 1.35, -0.9), ("wall", 1.35, -0.9, 4.2 - 1.3, -6.0),
    ("wall", EDGE, 1.5, 4.2 + 1.3, -6.0), ("wall", 4.9, 8.6, 4.9, 3.4), ("post", 4.9, 8.6),
    ("wall", -3.0, 2.2, -3.0, -0.6), ("post", -3.0, 2.2), ("bowl", -1.3, -1.0, 0),
    ("wall", -EDGE, -1.0, -5.4 - 1.35, -5.6), ("wall", -3.0, -0.6, -5.4 + 1.35, -5.6),
    ("bowl", -5.4, BOWL_Y, 6), ("bowl", 4.2, BOWL_Y, 23)]}

IDEA = 'Three bottles, one of them fake: roll the big ball to the right, where the small balls need its help.'
SOLUTION = '2 before 1, the gates 3 and 4 at any time: 2-1-3-4, 2-3-1-4, 2-3-4-1, 2-4-1-3 ...'
WRONG = '1-2-3-4'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the big ball has rolled off the floor pin
