from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a sloping floor pin and an upright wall pin. Pull the
# wall first and it rolls right, down the right column onto a spring pad that throws it back
# over a low wall onto the divider over the bottle; pull the floor first and it drops left
# of the roof and rolls off to the floor.
LEVEL = {"bg": "#8FD3C8", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("pin", 2.35, 10.0, 90),           # the wall, pulled up
    ("big", -1.0, 8.6, 2.0),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.4, 1.2), ("wall", 1.35, 2.5, -2.6, 0.4),
    ("wall", 1.35, 2.5, 1.35, 1.4),
    ("wall", -2.6, 0.4, -5.6, -1.4), ("post", -2.6, 0.4),
    # The right column leads onto the pad, which throws the ball back up and to the left.
    ("wall", EDGE, 0.0, 5.1, -4.1),
    ("bouncer", 4.3, -5.2, 112, 9.4),
    # The low wall between the pad and the bottle, and the bottle's chute.
    ("post", 1.35, -3.4), ("wall", 1.35, -3.4, BX - 2.75, CHUTE_END), ("wall", 1.35, -3.4, 3.42, -5.55),
    ("wall", -3.4, -2.4, -2.05, CHUTE_END),
    ("divider", -2.0, -3.6), ("bowl", -0.6, BOWL_Y, 11)]}

IDEA = 'A spring pad throws the big ball back over the wall: pull the wall first so it rolls onto the pad.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin

GUIDE = {"kind": "bouncer", "pin": 2, "caption": "Spring pads throw the balls!"}
