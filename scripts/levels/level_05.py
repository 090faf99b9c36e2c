from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two bottles. On the right a big ball sits in the corner of a steep floor pin and a wall pin
# by the right side: the wall first lets it fall right of the roof's post onto the ramp that
# rolls it under the roof to the divider over the right bottle; the floor first drops it onto
# the roof, which rolls it into the hole. On the left a gate pin holds a heap of small balls
# over the left bottle: it may go at any time.
LEVEL = {"bg": "#E06666", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -0.3, 10.0, 125),          # the floor, sloping down to the right
    ("pin", 5.3, 10.2, 90),            # the wall, pulled up
    ("big", 4.1, 6.2, 2.0),
    # the heap over the left bottle
    ("hopper", -BX, 8.4, 5.3, 2.6), ("pin", -5.1, 5.0, 180), ("gen", -BX, 7.4, 16, 0.8, 1.0),
    ("chute", -BX, 4.7, CHUTE_END, 2.2),
    # right of the roof's post the ramp under the roof, the divider and the right bottle
    ("post", 4.3, 4.0), ("wall", 4.3, 4.0, 2.4, 3.3), ("hole", 1.4, 3.0, 2.4, 1.8),
    ("wall", 4.3, 4.0, 4.3, 2.6), ("wall", EDGE, 0.4, 3.8, -1.2), ("divider", 2.6, -2.8),
    ("wall", -0.6, -0.6, 2.2 - 1.45, CHUTE_END), ("wall", EDGE, -1.4, 2.2 + 1.45, CHUTE_END),
    ("bowl", -BX, BOWL_Y, 10), ("bowl", 2.2, BOWL_Y, 10)]}

IDEA = 'Two bottles: the wall pin must go before the floor pin, the gate pin at any time.'
SOLUTION = '2-1-3 or 2-3-1 or 3-2-1'
WRONG = '1-2-3'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
