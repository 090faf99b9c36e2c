from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two big balls of different sizes. The small one rests in the corner of a floor pin that
# slopes down to the left and a wall pin on its left; the large one waits on a shelf on the
# right behind a gate pin and always rolls into the right bottle. The wall pulled first lets
# the small ball roll on, left of the roof, into the left bottle with the small target; the
# floor first drops it right of the roof, onto the large ball's side, and the left bottle
# stays empty.
LEVEL = {"bg": "#FCE5CD", "hint": 2, "pieces": [
    ("frame",),
    ("pin", 5.1, 9.4, 30),             # the floor, sloping down to the left
    ("pin", -2.0, 10.6, 90),           # the wall, pulled up
    ("pin", 4.0, 6.2, 90),             # the gate that holds the large ball on its shelf
    ("big", 2.0, 8.8, 1.6),
    ("wall", EDGE, 5.6, 4.3, 4.2), ("big", 5.7, 6.6, 2.2),
    ("post", -1.2, 3.0), ("wall", -1.2, 3.0, -4.0, 1.4), ("wall", -1.2, 3.0, 0.7, 1.8),
    ("wall", -1.2, 3.0, -1.2, -0.9),
    ("divider", -5.0, -0.2), ("wall", -EDGE, -1.0, -4.2 - 1.35, -5.6), ("wall", -1.2, -0.9, -4.2 + 1.35, -5.6),
    ("divider", 2.9, 0.4), ("wall", EDGE, 2.6, 2.6 + 1.35, -5.6), ("wall", -1.2, -0.9, 2.6 - 1.35, -5.6),
    ("bowl", -4.2, BOWL_Y, 8), ("bowl", 2.6, BOWL_Y, 19)]}

IDEA = 'The smaller big ball must reach the bottle with the small target.'
SOLUTION = '2-1-3 or 2-3-1 or 3-2-1'
WRONG = '1-2-3'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the small ball has rolled off the floor pin
