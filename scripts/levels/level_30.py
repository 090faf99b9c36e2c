from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two bottles. A big ball sits in the corner of a floor pin sloping down to the right and a
# wall pin: the floor first drops it left of the roof's post, down the roof onto the divider
# over the left bottle; the wall first rolls it right of the post into the hole. On the right
# a gate pin holds eight small balls in a pocket over the x2 block: the right bottle needs
# more than eight, so they fill it only through the block, and the gate may go at any time.
R = 0.75  # the roof's ridge, just right of the line the ball drops on
LEVEL = {"bg": "#FFF2CC", "hint": 1, "pieces": [
    ("frame",),
    ("pin", -5.1, 10.2, 140),           # the floor, sloping down to the right
    ("pin", 1.75, 9.8, 90),            # the wall, pulled up
    ("big", -0.6, 8.6, 2.0),
    # the small balls over the x2 block and the right bottle
    ("wall", 2.6, 10.6, 2.6, 9.8), ("wall", 2.6, 9.8, 5.0, 7.4),
    ("pin", 4.9, 10.4, 90), ("gen", 3.9, 10.0, 8, 0.6, 0.5),
    ("multiply", 5.3, 3.0, 2), ("wall", 3.3, 3.9, 3.3, 2.0),
    # the roof, the hole right of its post, the divider and the left bottle
    ("post", R, 3.0), ("wall", R, 3.0, -2.0, 1.8), ("wall", R, 3.0, 0.7, 2.0),
    ("hole", 2.0, 2.0, 2.6),
    ("divider", -4.5, 0.6),
    ("wall", -EDGE, -0.6, -BX - 1.45, CHUTE_END), ("wall", 0.7, -0.4, -BX + 1.45, CHUTE_END),
    ("wall", 3.3, -0.4, 4.6 - 1.45, CHUTE_END), ("wall", EDGE, 1.8, 5.2, 0.2), ("wall", EDGE, 1.0, 4.6 + 1.45, CHUTE_END),
    ("bowl", -BX, BOWL_Y, 12), ("bowl", 4.6, BOWL_Y, 12)]}

IDEA = 'The floor pin goes before the wall pin; the small balls reach their bottle only through the x2 block.'
SOLUTION = '1-2-3 or 1-3-2 or 3-1-2'
WRONG = '2-1-3'  # a full order that fails
MAY_STAY_IN = [2]  # once the floor is out the ball has dropped past the wall pin
