from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a sloping floor pin and an upright wall pin. Pull the
# wall first and it rolls right of the roof onto a belt that carries it back left into the
# divider, and then the small balls off its end into the bottle; pull the floor first and it
# drops left of the roof and rolls into the hole.
LEVEL = {"bg": "#B9D98C", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("pin", 2.35, 10.0, 90),           # the wall, pulled up
    ("big", -1.0, 8.6, 2.0),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.4, 1.2), ("wall", 1.35, 2.5, -2.6, 0.4),
    ("post", -2.6, 0.4), ("hole", -4.0, 0.4, 2.8),
    # The belt under the right side runs left, through the divider and off its end over the bottle.
    ("conveyor", 6.6, -1.5, 0.4, -1.5, 2.5), ("wall", EDGE, 0.5, 6.6, -1.1),
    ("divider", 2.8, 0.45),
    ("wall", -2.6, 0.4, -1.45, CHUTE_END), ("wall", 0.4, -1.7, 1.45, CHUTE_END),
    ("bowl", 0.0, BOWL_Y, 10)]}

IDEA = 'A belt carries the big ball back to the bottle: pull the wall first so it drops onto the belt.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin

GUIDE = {"kind": "conveyor", "pin": 2, "caption": "Belts carry the balls!"}
