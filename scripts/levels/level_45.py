from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two corners, each a big ball between a steep floor pin and an upright wall pin. The left
# ball wants its floor out first: it drops outside its ridge onto a spring pad that throws it
# over the low wall into the left bottle (its wall first rolls it into the middle hole). The
# right ball wants its wall out first: it rolls off to the right, onto a belt that carries it
# back left through the divider and its pieces into the right bottle (its floor first drops
# it onto the ridge that leads to the hole). The right wall is locked until the left wall is
# out, so the left floor has to go first of all.
LEVEL = {"bg": "#ADE0C1", "hint": 1, "pieces": [
    ("frame",),
    ("pin", -5.1, 10.6, 110), ("pin", -1.05, 10.6, 90), ("gen", -2.1, 5.47, 1, 1.5, 0.01, False, True),
    ("pin", 1.25, 10.0, 110), ("lock", 5.3, 10.0, 90, 2), ("gen", 4.25, 4.87, 1, 1.5, 0.01, False, True),
    # the left ridge, the middle hole and the right ridge
    ("post", -2.02, 0.3), ("wall", -2.02, 0.3, -4.0, -0.85),
    ("hole", 0.0, 0.3, 3.6, 1.8),
    ("post", 4.33, 1.2), ("wall", 4.33, 1.2, 2.1, 0.45), ("wall", 4.33, 1.2, 5.2, 0.0),
    # the left pad throws over the low wall into the left bottle
    ("bouncer", -5.85, -6.3, 60, 9.0),
    ("post", -3.95, -4.0), ("wall", -3.95, -4.0, -3.2, CHUTE_END),
    ("divider", -1.75, -3.0),
    ("wall", 0.15, -1.5, 0.15, -3.6), ("wall", 0.15, -3.6, -0.3, CHUTE_END),
    ("bowl", -1.75, BOWL_Y, 8),
    # the belt runs left under the right ridge, through the divider and off its end into the right bottle
    ("conveyor", 6.9, -2.8, 2.6, -2.8, 4.5),
    ("divider", 3.9, -1.2),
    ("wall", 0.15, -3.6, 0.3, CHUTE_END),
    ("bowl", 1.75, BOWL_Y, 8)]}

IDEA = 'The left ball wants its floor out first, the right one its wall, and the right wall waits for the left wall.'
SOLUTION = '1-2-4-3'
WRONG = '1-3-2-4'  # a full order that fails
MAY_STAY_IN = [3]  # once its wall is out the right ball has rolled off its floor
