from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball in the corner of a sloping floor pin and an upright wall pin, and the route that
# looks best is the trap: pulled first, the wall rolls the ball right, onto a divider and
# through a multiply block, but everything then falls into the hole. The floor first drops
# it left of the roof, onto the divider over the bottle, past a minus block that eats a few.
LEVEL = {"bg": "#7EC8A9", "hint": 1, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("pin", 2.35, 10.0, 90),           # the wall, pulled up
    ("big", -1.0, 8.6, 2.0),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.2, 1.3), ("wall", 1.35, 2.5, -0.6, 1.2),
    ("wall", 1.35, 2.5, 1.35, -0.9),
    # the bright side: divider, multiply, hole
    ("divider", 4.9, -0.9), ("multiply", 4.6, -2.4, 2), ("wall", 1.35, -0.9, 2.8, -3.6),
    ("wall", EDGE, 1.5, 6.4, -3.6), ("hole", 4.6, -3.6, 3.6),
    # the plain side: divider, minus block, bottle
    ("divider", -2.0, -1.0), ("wall", 1.35, -0.9, -0.95, CHUTE_END), ("wall", -EDGE, 1.5, -3.85, CHUTE_END),
    ("minus", -2.55, -3.5, 3), ("bowl", -2.4, BOWL_Y, 14)]}

IDEA = 'The multiply block leads into the hole: drop the ball past the minus block instead.'
SOLUTION = '1-2'
WRONG = '2-1'  # a full order that fails
MAY_STAY_IN = [2]  # once the floor is out the ball has dropped past the wall pin
