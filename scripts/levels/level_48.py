from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two corners side by side, each a big ball between a steep floor pin and an upright wall
# pin on its right, each over its own bottle. The left ball wants its wall out first (it
# rolls right, over the middle bottle; its floor first drops it onto the minus block). The
# right ball wants its floor out first (it drops onto the right bottle's divider; its wall
# first rolls it into the hole), but that floor is locked until the left floor is out.
LEVEL = {"bg": "#90CFD4", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 10.6, 110), ("pin", -1.05, 10.6, 90), ("gen", -2.1, 5.47, 1, 1.5, 0.01, False, True),
    ("lock", 1.25, 10.0, 110, 1), ("pin", 5.3, 10.0, 90), ("gen", 4.25, 4.87, 1, 1.5, 0.01, False, True),
    # the left ball's roof: the minus block on the left, the middle bottle on the right
    ("post", -2.02, 0.3), ("wall", -2.02, 0.3, -3.4, -0.6), ("minus", -4.6, -1.6, 1),
    ("wall", -2.02, 0.3, -1.9, -2.4), ("wall", -1.9, -2.4, -1.65, CHUTE_END),
    ("divider", 0.55, -1.2),
    # the wall between the two bottles
    ("post", 1.4, 0.6), ("wall", 1.4, 0.6, 1.4, -3.4), ("wall", 1.4, -3.4, 1.25, CHUTE_END),
    ("wall", 1.4, -3.4, 1.55, CHUTE_END),
    # the right ball's roof: its bottle on the left, the hole on the right
    ("divider", 3.7, -1.3),
    ("post", 4.33, 0.3), ("wall", 4.33, 0.3, 4.45, CHUTE_END),
    ("wall", 4.33, 0.3, 5.3, -0.5), ("hole", 6.1, -1.8, 2.0),
    ("bowl", -0.2, BOWL_Y, 9), ("bowl", 3.0, BOWL_Y, 9)]}

IDEA = 'The right floor pin is locked until the left floor is out: free the left ball by its wall first.'
SOLUTION = '2-1-3-4'
WRONG = '1-2-3-4'  # a full order that fails
MAY_STAY_IN = [4]  # once its floor is out the right ball has left its corner
