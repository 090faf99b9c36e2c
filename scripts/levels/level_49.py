from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a sloping floor pin and an upright wall pin. Pull the
# wall first and it rolls right of the roof onto the divider; its pieces fall through the x2
# block and, three times as many, strike the sloping brick wall over the bottle until it
# breaks. Pull the floor first and it drops left of the roof onto another divider; its
# pieces roll gently down the long ramp and over the brick wall, too few and too slow to
# break it, and off its end to the floor.
LEVEL = {"bg": "#ADD0E0", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("pin", 2.35, 10.0, 90),           # the wall, pulled up
    ("big", -1.0, 8.6, 2.0),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.2, 1.3), ("wall", 1.35, 2.5, -1.4, 1.7),
    # The right column: the divider right over the x2 block, in a funnel.
    ("wall", 1.35, 2.5, 1.35, -0.1), ("wall", 1.35, -0.1, 2.3, -0.4), ("wall", 2.3, -0.4, 2.3, -2.0),
    ("divider", 4.0, 0.6), ("wall", EDGE, 0.3, 6.3, -0.3), ("wall", 6.3, -0.3, 6.3, -2.0),
    ("multiply", 4.3, -1.3, 2),
    # The steep brick wall over the bottle; what rolls off its end falls to the floor.
    ("breakable", 1.6, -2.9, 5.2, -4.9, 5),
    ("wall", 1.6, -3.4, BX - 1.45, -5.75), ("wall", 5.0, -5.4, BX + 1.45, -5.75),
    # The left side: another divider and the long ramp down to the brick wall.
    ("divider", -2.6, 0.9), ("wall", -EDGE, 1.0, 1.4, -2.7),
    ("bowl", BX, -6.0, 14)]}

IDEA = 'Only the balls tripled by the x2 block are enough to break the brick wall over the bottle.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
