from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in a V of two sloping pins whose low ends leave a gap too narrow for it.
# Pull one pin and the ball tips over the other pin's end, to the side of the pin pulled:
# the left pin first sends it left of the roof, onto the divider over the bottle; the right
# pin first sends it right, into the hole.
LEVEL = {"bg": "#B4A7D6", "hint": 1, "pieces": [
    ("frame",),
    ("pin", -5.1, 10.4, 135),          # the left side of the V
    ("pin", 5.1, 10.4, 45),            # the right side of the V
    ("gen", 0.0, 7.16, 1, 2.0, 0.01, False, True),
    ("post", 0.0, 3.4), ("wall", 0.0, 3.4, -1.9, 2.4), ("wall", 0.0, 3.4, 1.9, 2.4),
    ("divider", -3.4, -2.2), ("wall", 0.0, 3.4, 0.0, 0.0), ("wall", 0.0, 0.0, -BX + 1.45, CHUTE_END),
    ("wall", -EDGE, 1.5, -BX - 1.45, CHUTE_END),
    ("hole", 3.3, 1.2, 3.0),
    ("bowl", -BX, BOWL_Y, 12)]}

IDEA = 'A big ball in a V of two pins falls to the side of the pin pulled first.'
SOLUTION = '1-2'
WRONG = '2-1'  # a full order that fails
MAY_STAY_IN = [2]  # once the left pin is out the ball has fallen past the right one
