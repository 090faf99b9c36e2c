from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in a V of two sloping pins and falls to the side of the pin pulled first.
# To the right it breaks on the divider, and the belt under the right side carries the
# pieces left, off its end through the x2 block into the real bottle. To the left it rolls
# down the ramp under the roof into the fake bottle beside it.
LEVEL = {"bg": "#ADB9E0", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 10.4, 135),          # the left side of the V
    ("pin", 5.1, 10.4, 45),            # the right side of the V
    ("gen", 0.0, 7.16, 1, 2.0, 0.01, False, True),
    ("post", 0.0, 3.4), ("wall", 0.0, 3.4, -1.9, 2.4), ("wall", 0.0, 3.4, 1.9, 2.4),
    ("wall", 0.0, 3.4, 0.0, 0.9),
    # The right side: the divider over the belt, which runs left to the x2 block.
    ("divider", 3.0, 1.5), ("conveyor", 6.6, -0.6, 0.4, -0.6, 2.5), ("wall", EDGE, 0.5, 6.6, -0.2),
    ("multiply", -1.0, -2.2, 2),
    ("wall", 1.0, -2.9, 0.45, CHUTE_END), ("wall", -3.2, -0.6, -3.2, -2.9),
    ("wall", -3.2, -2.9, -2.45, CHUTE_END), ("bowl", -1.0, BOWL_Y, 24),
    # The left side: the ramp under the roof and the fake bottle.
    ("wall", -0.6, 1.2, -3.6, -0.2),
    ("wall", -EDGE, -1.5, -6.65, CHUTE_END), ("wall", -3.4, -2.9, -3.75, CHUTE_END),
    ("bowl", -5.2, BOWL_Y, 0)]}

IDEA = 'Drop the big ball on the belt side: the belt feeds its pieces through the x2 block; the other side ends in the fake bottle.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the right pin is out the ball has fallen past the left one
