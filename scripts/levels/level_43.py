from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a sloping floor pin and an upright wall pin, and the locks
# make a chain: the wall waits for the upright pin that holds the small balls on the right
# shelf, and that one waits for the gate of the small chamber at the top. Gate, shelf pin,
# wall: the big ball rolls right onto the divider over the bottle. Only the floor pin is free,
# and pulled before the wall it drops the ball left of the roof into the hole.
LEVEL = {"bg": "#B1E0AD", "hint": 4, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("lock", 2.35, 10.0, 90, 3),       # the wall, pulled up once the shelf pin is out
    ("big", -1.0, 8.6, 2.0),
    # The shelf on the right and the upright pin that holds its small balls.
    ("wall", EDGE, 5.7, 5.4, 4.9), ("lock", 5.2, 6.6, 90, 4),
    ("gen", 6.2, 5.9, 3, 0.5, 0.4),
    # The small chamber at the top, its gate: the first key.
    ("wall", 3.6, 12.3, 4.9, 9.6, 0.4, 0.2), ("wall", 7.4, 12.3, 6.6, 9.6, 0.4, 0.2),
    ("pin", 4.6, 9.3, 180),
    ("gen", 5.9, 11.6, 3, 0.6, 0.6),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.2, 1.3), ("wall", 1.35, 2.5, -0.6, 1.2),
    ("divider", 3.9, -0.4), ("wall", 1.35, 2.5, 1.35, -0.9), ("wall", 1.35, -0.9, BX - 1.45, CHUTE_END),
    ("wall", EDGE, 1.5, BX + 1.45, CHUTE_END),
    ("hole", -2.2, 0.4, 2.8), ("bowl", BX, BOWL_Y, 16)]}

IDEA = 'The locks set the order, gate, shelf pin, wall; only the floor pin is free: keep it for last.'
SOLUTION = '4-3-2-1'
WRONG = '1-4-3-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
