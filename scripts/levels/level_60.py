from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# The finale: every new piece at once. A big ball rests in the corner of a floor pin sloping
# down to the left and an upright wall pin, and the floor is locked: its key is the gate of the
# chamber at the top left, whose balls smash the breakable lid over the left bottle. Then the
# floor pulled before the wall drops the big ball right of the roof onto a belt that carries it
# to the right column, down onto a spring pad that throws it back to the left onto the divider
# over the x3 block and the middle bottle; the wall first rolls it left of the roof into the hole.
LEVEL = {"bg": "#D4909A", "hint": 3, "pieces": [
    ("frame",),
    ("lock", 4.5, 9.46, 40, 3),        # 1: the floor, sloping down to the left, locked
    ("pin", -2.35, 10.0, 90),          # 2: the wall, pulled up
    ("big", 1.0, 8.6, 2.0),
    # the key's chamber at the top left
    ("wall", -3.6, 12.3, -4.9, 9.6, 0.4, 0.2), ("wall", -EDGE, 12.3, -6.6, 9.6, 0.4, 0.2),
    ("pin", -4.6, 9.3, 0),             # 3: the gate, the floor's key
    ("gen", -5.8, 11.4, 8, 0.5, 0.6),
    # the left column: the breakable lid and the small bottle
    ("breakable", -7.0, 5.0, -4.5, 5.0, 3),
    ("post", -4.3, 8.4), ("wall", -4.3, 8.4, -4.3, -1.0), ("wall", -4.3, -1.0, -5.6 + 1.2, CHUTE_END),
    ("wall", -EDGE, -1.0, -5.6 - 1.2, CHUTE_END),
    # the roof: the hole on its left, the belt on its right
    ("post", -1.35, 2.5), ("wall", -1.35, 2.5, -2.2, 1.9), ("hole", -2.8, 1.0, 2.2),
    ("wall", -1.35, 2.5, 0.6, 1.4), ("conveyor", 0.8, 1.0, 4.5, 1.0, 4.0),
    # the right column leads onto the pad, which throws the ball back up and to the left
    ("wall", EDGE, -1.0, 5.3, -3.3), ("bouncer", 4.6, -5.2, 125, 9.8),
    # the low wall, the divider, the x3 block and the middle bottle
    ("post", 1.9, -3.7), ("wall", 1.9, -3.7, 0.4 + 1.3, CHUTE_END),
    ("wall", -1.7, -1.4, 0.4 - 1.3, CHUTE_END),
    ("divider", 0.1, -1.6), ("multiply", 0.5, -3.2, 3),
    ("bowl", -5.6, BOWL_Y, 5), ("bowl", 0.4, BOWL_Y, 22)]}

IDEA = 'Free the locked floor with the gate, then pull the floor before the wall: belt, spring pad and x3 block fill the middle bottle.'
SOLUTION = '3-1-2'
WRONG = '3-2-1'  # a full order that fails
MAY_STAY_IN = [2]  # once the floor is out the ball has dropped past the wall pin
