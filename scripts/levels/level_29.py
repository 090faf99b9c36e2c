from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in a V of two sloping pins. The pin pulled first decides its side: the
# left one first lets it roll off the right pin's low end to the left of the roof's post,
# onto the divider over the left bottle; the right one first rolls it right, into the hole.
# On the right a gate pin holds a heap of small balls in a pocket by the side, over the
# right bottle: it may go at any time.
LEVEL = {"bg": "#EAD1DC", "hint": 1, "pieces": [
    ("frame",),
    ("pin", -5.14, 10.44, 135),        # the V's left side, sloping down to the right
    ("pin", 5.14, 10.44, 45),          # the V's right side, sloping down to the left
    ("big", 0.0, 9.0, 2.0),
    # the heap in the pocket by the right side, over the right bottle
    ("wall", 2.9, 7.0, 2.9, 5.6), ("wall", 2.9, 5.6, 5.0, 4.6),
    ("pin", 5.2, 7.2, 90), ("gen", 4.0, 6.6, 10, 0.7, 0.5),
    # the roof, the divider and the left bottle, the hole
    ("post", 0.0, 2.6), ("wall", 0.0, 2.6, -2.6, 1.3), ("wall", 0.0, 2.6, 1.0, 2.1),
    ("hole", 2.3, 1.6, 2.6),
    ("divider", -4.6, 0.2),
    ("wall", 0.0, 2.6, 0.0, -0.8), ("wall", 0.0, -0.8, -BX + 1.45, CHUTE_END),
    ("wall", -EDGE, -1.0, -BX - 1.45, CHUTE_END),
    ("wall", 3.6, -0.8, 4.2 - 1.45, CHUTE_END), ("wall", EDGE, -0.8, 4.2 + 1.45, CHUTE_END),
    ("bowl", -BX, BOWL_Y, 12), ("bowl", 4.2, BOWL_Y, 6)]}

IDEA = 'The pin pulled first decides which way the big ball rolls out of the V.'
SOLUTION = '1-2-3 or 1-3-2 or 3-1-2'
WRONG = '2-1-3'  # a full order that fails
MAY_STAY_IN = [2]  # once the left pin is out the ball has rolled off the right one
