from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two corners, each a big ball between a steep floor pin and an upright wall pin, each with
# its own bottle, and they want opposite first pins. The left ball must roll in towards the
# middle bottle: its wall first (its floor first drops it outside its ridge, into the hole).
# The right ball must drop outside its ridge to the right bottle: its floor first (its wall
# first rolls it into the middle bottle, and the right one stays empty).
LEVEL = {"bg": "#6D9EEB", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 10.6, 110), ("pin", -1.05, 10.6, 90), ("gen", -2.1, 5.47, 1, 1.5, 0.01, False, True),
    ("pin", 5.1, 9.4, 70), ("pin", 1.05, 9.4, 90), ("gen", 2.1, 4.27, 1, 1.5, 0.01, False, True),
    ("post", -2.02, 0.3), ("wall", -2.02, 0.3, -3.1, -0.6), ("hole", -4.6, -0.6, 3.0),
    ("wall", -2.02, 0.3, -1.75, -0.8), ("post", -1.75, -0.8, 0.4),     # the middle funnel
    ("wall", -1.75, -0.8, -2.05, -2.5), ("wall", -2.05, -2.5, -1.45, CHUTE_END),
    ("post", 2.02, -0.9), ("wall", 2.02, -0.9, 1.75, -1.6), ("post", 1.75, -1.6, 0.4),
    ("wall", 1.75, -1.6, 2.05, -2.5), ("wall", 2.05, -2.5, 1.45, CHUTE_END), ("divider", 0.0, -2.4),
    ("wall", 2.02, -0.9, 3.4, -1.8), ("divider", 4.5, -2.7),          # the right bottle's side
    ("wall", 2.02, -0.9, 2.02, -2.9), ("wall", 2.02, -2.9, 3.45, CHUTE_END),
    ("wall", EDGE, -0.5, 6.35, CHUTE_END),
    ("bowl", 0, BOWL_Y, 6), ("bowl", 4.9, BOWL_Y, 9)]}

IDEA = 'Two corners, two bottles: the left ball wants its wall pulled first, the right one its floor.'
SOLUTION = '2 before 1, 3 before 4: 2-1-3-4, 2-3-1-4, 2-3-4-1, 3-2-1-4, 3-2-4-1 or 3-4-2-1'
WRONG = '1-2-3-4'  # a full order that fails
MAY_STAY_IN = [1, 4]  # once its first pin is out each ball has left its corner
