from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a floor pin sloping down to the right and a wall pin.
# The wall pulled first lets it roll on, right of the roof, onto the divider of the right
# column, where its pieces pass a multiply block and then a minus block on their way to the
# bottle: the doubling has to leave enough once the minus block has eaten its share. The
# floor first drops it left of the roof, into the hole.
LEVEL = {"bg": "#CFE2F3", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 10.0, 150),          # the floor, sloping down to the right
    ("pin", 2.0, 10.6, 90),            # the wall, pulled up
    ("big", -1.6, 10.4, 1.6),
    ("post", 1.2, 3.6), ("wall", 1.2, 3.6, 2.9, 2.6), ("wall", 1.2, 3.6, -0.6, 2.5),
    ("hole", -1.8, 1.6, 2.6),
    ("wall", 1.2, 3.6, 1.2, 0.4), ("wall", 1.2, 0.4, 2.0, -0.4), ("wall", 2.0, -0.4, 2.0, -3.0),
    ("wall", 2.0, -3.0, 4.0 - 1.35, -5.6),
    ("wall", EDGE, 1.0, 6.0, -0.3), ("wall", 6.0, -0.3, 6.0, -3.0), ("wall", 6.0, -3.0, 4.0 + 1.35, -5.6),
    ("divider", 3.9, 1.0), ("multiply", 4.0, -0.9, 2), ("minus", 4.0, -2.5, 20),
    ("bowl", 4.0, BOWL_Y, 25)]}

IDEA = 'Roll the big ball through the x2 block: it must leave enough for the bottle after the minus block.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the big ball has rolled off the floor pin
