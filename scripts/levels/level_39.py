from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a sloping floor pin and an upright wall pin, and the wall
# is locked: its key is the gate of the small chamber on the right, whose balls fall straight
# into the bottle. Then the wall: the big ball rolls right of the roof, down the middle
# column onto a spring pad that throws it over the rim of the bottle's chute onto the divider. Pull the
# floor before the wall and the big ball drops left of the roof into the hole.
LEVEL = {"bg": "#E0E0AD", "hint": 3, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("lock", 2.35, 10.0, 90, 3),       # the wall, pulled up once the gate is out
    ("big", -1.0, 8.6, 2.0),
    ("wall", 3.6, 12.3, 4.9, 9.6, 0.4, 0.2), ("wall", 7.4, 12.3, 6.6, 9.6, 0.4, 0.2),
    ("pin", 4.6, 9.3, 180),            # the gate of the small chamber: the wall's key
    ("gen", 5.9, 11.6, 6, 0.6, 0.6),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, -0.6, 1.2),
    ("wall", 4.7, 4.4, 4.5, 2.3), ("post", 4.7, 4.4),     # turns the big ball into the middle column
    ("hole", -2.2, 0.4, 2.8),
    # The middle column ends on the pad, which throws the ball up and right over the rim.
    ("wall", 1.35, 2.5, 1.35, -3.4), ("bouncer", 2.5, -4.0, 70, 9.0),
    ("divider", 5.6, -1.7),
    ("post", 3.8, -3.0), ("wall", 3.8, -3.0, 5.5 - 1.45, CHUTE_END), ("wall", EDGE, 0.0, 5.5 + 1.45, CHUTE_END),
    ("bowl", 5.5, BOWL_Y, 14)]}

IDEA = 'The wall pin is locked by the gate: free it, then pull the wall so the big ball rolls down to the spring pad.'
SOLUTION = '3-2-1'
WRONG = '3-1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
