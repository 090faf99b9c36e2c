from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball sits in the corner of a floor pin sloping down to the left and an upright wall
# pin. The wall first rolls it left of the roof, onto the divider over the chamber: its pieces
# join the chamber's small balls, and the gate lets them all into the bottle, which needs
# both. The floor first drops it right of the roof, into the hole.
LEVEL = {"bg": "#A2C4C9", "hint": 2, "pieces": [
    ("frame",),
    ("pin", 5.1, 10.4, 30),            # the floor, sloping down to the left
    ("pin", -2.0, 10.6, 90),           # the wall, pulled up
    ("pin", -5.1, -1.9, 180),          # the chamber's gate
    ("big", 0.6, 9.2, 1.6),
    ("post", -1.05, 4.0), ("wall", -1.05, 4.0, -3.4, 3.0), ("wall", -1.05, 4.0, 0.2, 3.0),
    ("divider", -4.4, 1.3), ("wall", -EDGE, 3.8, -6.0, 2.3),
    ("hopper", -3.8, 1.0, -1.6, 3.2, 1.6), ("wall", -0.6, 1.0, -0.6, 2.4), ("gen", -3.8, 0.2, 6, 0.8, 1.0),
    ("chute", -3.8, -1.6, CHUTE_END, 1.85),
    ("hole", 2.6, 1.6, 2.8),
    ("bowl", -3.8, BOWL_Y, 18)]}

IDEA = 'The big ball\'s pieces and the chamber\'s balls share one bottle that needs them both.'
SOLUTION = '2-1-3, 2-3-1 or 3-2-1'
WRONG = '1-2-3'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
