from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a sloping floor pin and an upright wall pin. Pull the
# wall first and it rolls right of the roof onto the divider: its pieces land on the right
# end of a belt that carries them left, under the minus block, and off its end into the
# bottle. Pull the floor first and it drops left of the roof onto the minus block, which
# swallows it whole.
LEVEL = {"bg": "#DCC988", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("pin", 2.35, 10.0, 90),           # the wall, pulled up
    ("big", -1.0, 8.6, 2.0),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.2, 1.3), ("wall", 1.35, 2.5, -0.4, 1.6),
    ("wall", 1.35, 2.5, 1.35, 0.0),
    ("divider", 4.3, 0.3),
    # The belt runs left under the minus block and drops the pieces over the bottle.
    ("conveyor", 6.8, -1.6, -0.4, -1.6, 2.5), ("wall", EDGE, 0.8, 6.8, -1.2),
    ("minus", -2.6, 0.6, 1),
    ("wall", 0.6, -2.4, -2.6 + 1.45, CHUTE_END), ("wall", -EDGE, -1.0, -2.6 - 1.45, CHUTE_END),
    ("bowl", -2.6, BOWL_Y, 11)]}

IDEA = 'A belt carries the pieces under the minus block: pull the wall first so the big ball breaks over the belt.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
