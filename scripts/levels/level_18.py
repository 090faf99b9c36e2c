from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two parts, two bottles (laid out with the corner's wall on the left and built mirrored, so
# on the screen the wall stands on the right and the chamber waits on the left). Under the
# floor pin a chamber's gate lets its small balls through an x2 block into their bottle. A big
# ball sits in the corner of the floor pin and an upright wall pin: the wall first rolls it past
# the roof's ridge on the wall's side, onto the divider over the other bottle's chute; the
# floor first drops it on the other side, into the hole. The hint points at the wall.
# The chutes reach into the bottles' necks, so the balls that bounce off a full bottle's lid
# wait on it instead of rolling out under the chute.
LID_END = -5.6

LEVEL = {"bg": "#D5A6BD", "hint": 2, "mirror": True, "pieces": [
    ("frame",),
    ("pin", 5.1, 10.4, 30),            # the floor (mirrored: sloping down to the right)
    ("pin", -2.0, 10.6, 90),           # the wall, pulled up
    ("pin", 5.1, 2.6, 0),              # the chamber's gate
    ("big", 0.6, 9.2, 1.6),
    ("post", -1.05, 4.0), ("wall", -1.05, 4.0, -3.4, 3.0), ("wall", -1.05, 4.0, 0.2, 3.0),
    ("divider", -4.4, 1.3), ("wall", -EDGE, 3.8, -6.0, 2.3),
    ("wall", -1.05, 4.0, -1.05, 0.0), ("wall", -1.05, 0.0, -BX + 1.3, LID_END),
    ("wall", -EDGE, 0.6, -BX - 1.3, LID_END),
    ("hole", 1.0, 1.4, 2.0),
    ("hopper", 4.0, 5.6, 2.9, 2.4, 1.5), ("gen", 4.0, 5.0, 8, 0.8, 1.0),
    ("multiply", 4.2, 0.6, 2),
    ("wall", 2.2, -0.4, 3.1, LID_END), ("wall", EDGE, 0.4, 5.7, LID_END),
    ("bowl", -BX, BOWL_Y, 13), ("bowl", 4.4, BOWL_Y, 20)]}

IDEA = 'The gate\'s balls pass the x2 block into one bottle; the corner\'s big ball fills the other if the wall goes first.'
SOLUTION = '2-1-3, 2-3-1 or 3-2-1'
WRONG = '1-2-3'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
