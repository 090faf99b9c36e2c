from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a sloping floor pin and an upright wall pin. Pull the
# wall first and it rolls right of the roof onto the divider: its pieces rain onto a
# breakable wall over the bottle, and the first ones roll off it to the floor, but their
# hits break it and the rest fall through into the bottle. Pull the floor first and the big
# ball drops left of the roof into the hole.
LEVEL = {"bg": "#E0C8AD", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("pin", 2.35, 10.0, 90),           # the wall, pulled up
    ("big", -1.0, 8.6, 2.0),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.2, 1.3), ("wall", 1.35, 2.5, -0.6, 1.2),
    ("hole", -2.2, 0.4, 2.8),
    ("wall", 1.35, 2.5, 1.35, -1.4), ("wall", EDGE, 1.5, BX + 1.45, CHUTE_END), ("divider", 3.9, -0.4),
    # The breakable wall over the bottle: what lands on it while it stands rolls off its low
    # end, past the bottle.
    ("breakable", 1.6, -3.1, 5.9, -2.0, 4),
    ("wall", 2.0, -3.5, BX - 1.45, CHUTE_END),
    ("bowl", BX, BOWL_Y, 10)]}

IDEA = 'The big ball\'s pieces must break the wall over the bottle: pull the wall first so it rolls onto the divider.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
