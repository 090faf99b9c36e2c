from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a floor pin sloping down to the left and an upright wall
# pin. The floor pulled first drops it right of the roof onto a belt that carries it to the
# right column, down onto a spring pad that throws it back to the left onto the divider; its
# pieces fall through the x3 block into the bottle. The wall first rolls it left of the roof
# into the hole.
LEVEL = {"bg": "#D490BA", "hint": 1, "pieces": [
    ("frame",),
    ("pin", 4.5, 9.46, 40),            # 1: the floor, sloping down to the left
    ("pin", -2.35, 10.0, 90),          # 2: the wall, pulled up
    ("big", 1.0, 8.6, 2.0),
    # the roof: the hole on its left, the belt on its right
    ("post", -1.35, 2.5), ("wall", -1.35, 2.5, -2.2, 1.9), ("hole", -2.8, 1.0, 2.2),
    ("wall", -1.35, 2.5, 0.6, 1.4), ("conveyor", 0.8, 1.0, 4.5, 1.0, 4.0),
    # the right column leads onto the pad, which throws the ball back up and to the left
    ("wall", EDGE, -1.0, 5.3, -3.3), ("bouncer", 4.6, -5.2, 125, 9.8),
    # the low wall, the divider, the x3 block and the bottle
    ("post", 1.9, -3.7), ("wall", 1.9, -3.7, 0.4 + 1.3, CHUTE_END),
    ("wall", -1.7, -1.4, 0.4 - 1.3, CHUTE_END),
    ("divider", 0.1, -1.6), ("multiply", 0.5, -3.2, 3),
    ("bowl", 0.4, BOWL_Y, 22)]}

IDEA = 'The belt brings the big ball to the spring pad, which throws it onto the divider over the x3 block: pull the floor first.'
SOLUTION = '1-2'
WRONG = '2-1'  # a full order that fails
MAY_STAY_IN = [2]  # once the floor is out the ball has dropped past the wall pin
