from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball sits in the corner of a floor pin sloping down to the left and an upright wall
# pin. Pull the floor first and it drops right of the roof onto the divider, and its pieces
# land on the belt that carries them over the hole to the bottle; pull the wall first and it
# rolls left of the roof, and its pieces fall beside the belt into the hole.
LEVEL = {"bg": "#A8E5DC", "hint": 1, "pieces": [
    ("frame",),
    ("pin", 5.1, 8.6, 30),             # the floor, sloping down to the left
    ("pin", -2.35, 10.0, 90),          # the wall, pulled up
    ("big", 1.0, 8.6, 2.0),
    ("post", -1.35, 2.5), ("wall", -1.35, 2.5, -3.4, 1.4), ("wall", -1.35, 2.5, 0.6, 1.4),
    ("wall", -1.35, 2.5, -1.35, -1.45),
    ("divider", 1.6, 0.0), ("divider", -4.4, 0.0),
    # the belt over the hole runs right, off its end into the bottle
    ("conveyor", -1.7, -1.8, 4.0, -1.8, 4.5),
    ("hole", -3.1, -2.6, 4.8),
    ("wall", EDGE, 0.5, 6.45, CHUTE_END), ("wall", 4.0, -2.0, 3.55, CHUTE_END),
    ("bowl", 5.0, BOWL_Y, 12)]}

IDEA = 'Drop the big ball right of the roof so its pieces land on the belt, not beside it in the hole.'
SOLUTION = '1-2'
WRONG = '2-1'  # a full order that fails
MAY_STAY_IN = [2]  # once the floor is out the ball has dropped past the wall pin
