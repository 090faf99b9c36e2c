from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball sits in a corner in the middle of the screen, a steep floor pin on its left and an
# upright wall pin on its right, over a low roof. Each side has a trap: a fake bottle on the
# left, a hole high on the right; only the right also has the divider and the chute to the
# real bottle. The wall first rolls the ball right of the roof, onto the divider; the floor
# first drops it left of the roof, into the fake bottle.
LEVEL = {"bg": "#FFE599", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.0, 140),           # the floor, sloping steeply down to the right
    ("pin", 1.8, 8.4, 90),             # the wall, pulled up
    ("big", -1.6, 7.0, 2.0),
    ("post", 0.8, 0.9), ("wall", 0.8, 0.9, 2.65, -0.3), ("wall", 0.8, 0.9, -1.15, -0.3),
    ("divider", 3.0, -1.8),
    ("wall", 0.8, 0.9, 0.8, -2.2), ("wall", 0.8, -2.2, BX - 1.45, CHUTE_END),
    ("wall", 6.2, -0.2, BX + 1.45, CHUTE_END),
    ("hole", 5.3, 5.0, 2.0),
    ("wall", -EDGE, -0.8, -4.85, CHUTE_END), ("wall", -1.15, -1.6, -1.95, CHUTE_END),
    ("bowl", BX, BOWL_Y, 12), ("bowl", -3.4, BOWL_Y, 0)]}

IDEA = 'Traps on both sides of the corner: only the side with the divider and the chute fills the bottle.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
