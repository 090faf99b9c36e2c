from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a sloping floor pin and an upright wall pin. Pull the
# wall first and it rolls left of the roof, down the left side onto a spring pad that throws
# it up and over the funnel's rim onto the divider: its pieces fall through the x2 block
# into the bottle. Pull the floor first and it drops right of the roof, down the right
# column into the hole, and never reaches the pad.
LEVEL = {"bg": "#D4A590", "hint": 2, "pieces": [
    ("frame",),
    ("pin", 5.1, 8.6, 30),             # the floor, sloping down to the left
    ("pin", -2.35, 10.0, 90),          # the wall, pulled up
    ("big", 1.0, 8.6, 2.0),
    ("post", -1.35, 4.0), ("wall", -1.35, 4.0, -3.4, 3.1), ("wall", -1.35, 4.0, 3.4, 2.2),
    # The right column ends in the hole.
    ("post", 3.6, -1.0), ("wall", 3.6, -1.0, 4.0, -4.0), ("hole", 5.6, -4.0, 3.0, 2.4),
    # The left side: a slope down to the pad, which throws the ball up and over to the right.
    ("wall", -2.6, -5.4, -4.6, -6.6), ("post", -2.6, -5.4),
    ("bouncer", -5.7, -6.9, 66, 11.8),
    # The funnel over the bottle, with the divider and the x2 block.
    ("divider", 1.2, -2.0),
    ("multiply", 0.6, -3.4, 2),
    ("wall", -2.4, -3.6, 0.6 - 1.45, CHUTE_END), ("post", -2.4, -3.6), ("wall", 3.6, -1.0, 0.6 + 1.45, CHUTE_END),
    ("bowl", 0.6, BOWL_Y, 24)]}

IDEA = 'A spring pad throws the big ball up to the x2 block: pull the wall first so it rolls down to the pad.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
