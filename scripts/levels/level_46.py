from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in a V of two sloping pins and falls to the side of the pin pulled first,
# onto one of two spring pads that both throw up and to the right. The left pad throws it
# over the low wall onto the divider over the bottle; the right pad throws it into the
# basket hung on the right wall.
LEVEL = {"bg": "#90D4BA", "hint": 1, "pieces": [
    ("frame",),
    ("pin", -5.1, 10.4, 135),          # the left side of the V
    ("pin", 5.1, 10.4, 45),            # the right side of the V
    ("gen", 0.0, 7.16, 1, 2.0, 0.01, False, True),
    ("post", 0.0, 3.4), ("wall", 0.0, 3.4, -2.8, 1.8), ("wall", 0.0, 3.4, 2.8, 1.8),
    # the left pad, the low wall and the bottle's chute
    ("bouncer", -3.8, -6.3, 60, 9.0),
    ("wall", -EDGE, -2.0, -5.0, -6.0),
    ("post", -1.9, -4.0), ("wall", -1.9, -4.0, -1.15, CHUTE_END),
    ("divider", 0.3, -3.0),
    ("post", 2.2, -0.8), ("wall", 2.2, -0.8, 2.2, -3.6), ("wall", 2.2, -3.6, 1.75, CHUTE_END),
    ("bowl", 0.3, BOWL_Y, 12),
    # the right pad and the basket
    ("bouncer", 3.3, -6.3, 75, 13.0),
    ("hole", 5.7, -0.8, 2.4)]}

IDEA = 'Each spring pad throws to its right: let the big ball fall onto the left one.'
SOLUTION = '1-2'
WRONG = '2-1'  # a full order that fails
MAY_STAY_IN = [2]  # once the left pin is out the ball has fallen past the right one
