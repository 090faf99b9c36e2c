from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball in a corner over two bottles that only a multiplied stream can fill together.
# Pulled first, the wall rolls the ball right, onto the divider over a multiply block; a post
# splits what comes out between the middle and the right bottle. The floor first drops it left
# of the roof, into the hole.
LEVEL = {"bg": "#F4CCCC", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # 1: the floor, sloping down to the right
    ("pin", 2.35, 10.0, 90),           # 2: the wall, pulled up
    ("big", -1.0, 8.6, 2.0),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.2, 1.3), ("wall", 1.35, 2.5, -0.6, 1.2),
    ("wall", 1.35, 2.5, 1.35, -0.9),
    # the right side: divider, multiply, and a post that splits the stream
    ("divider", 4.6, -0.7), ("multiply", 4.3, -2.0, 2), ("wall", EDGE, 1.5, 6.3, -4.75),
    ("post", 4.1, -3.4), ("wall", 4.1, -3.4, 2.45, CHUTE_END), ("wall", 4.1, -3.4, 3.55, CHUTE_END),
    # the left side: the hole, and the middle bottle's chute under it
    ("hole", -2.2, 0.4, 2.8), ("wall", -0.8, -2.0, -0.15, CHUTE_END),
    ("bowl", 1.2, BOWL_Y, 10), ("bowl", 4.8, BOWL_Y, 20)]}

IDEA = 'Only the multiplied stream fills both bottles: roll the big ball through the multiply block.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
