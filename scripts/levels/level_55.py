from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Two bottles. A big ball rests in the corner of a floor pin sloping down to the right and an
# upright wall pin, and the wall is locked: its key is the gate under the small balls in the
# right corner, which fill the right bottle. Pull the gate, then the wall, and the ball rolls
# right of the roof onto the belt, which carries it back left through the divider into the
# middle bottle; pull the floor before the wall and it drops left of the roof, onto the minus
# block that swallows it.
LEVEL = {"bg": "#D0ADE0", "hint": 3, "pieces": [
    ("frame",),
    ("pin", -5.1, 9.0, 145),           # 1: the floor, sloping down to the right
    ("lock", 2.0, 10.2, 90, 3),        # 2: the wall, pulled up once the gate is out
    ("big", -1.0, 8.8, 2.0),
    ("wall", 5.1, 12.3, 5.1, 10.65),
    ("pin", 5.1, 10.45, 180),          # 3: the gate under the small balls, the wall's key
    ("gen", 6.1, 11.6, 8, 0.6, 0.6),
    # the roof: left of its ridge the minus block, right of it the belt
    ("post", 1.05, 2.8), ("wall", 1.05, 2.8, 2.2, 2.1), ("wall", 1.05, 2.8, -1.6, 1.4), ("wall", 1.05, 2.8, 1.05, 2.0),
    ("minus", -3.6, 0.4, 1),
    # the belt runs left under the roof: the divider over it, the middle bottle off its end
    ("wall", 5.0, 9.4, 5.0, -1.7), ("post", 5.0, 9.4),
    ("conveyor", 4.8, -1.2, 1.2, -1.2, 2.5), ("divider", 2.0, 1.1),
    ("wall", -1.2, 0.6, -0.85, CHUTE_END), ("wall", 5.0, -1.7, 2.05, CHUTE_END),
    ("bowl", 0.6, BOWL_Y, 15),
    # the small balls' column and the right bottle
    ("wall", EDGE, -1.0, 6.85, CHUTE_END), ("bowl", 5.4, BOWL_Y, 5)]}

IDEA = 'Free the locked wall with the gate, then pull it before the floor: the belt takes the big ball to its bottle.'
SOLUTION = '3-2-1'
WRONG = '3-1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
