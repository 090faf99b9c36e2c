from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A big ball rests in the corner of a sloping floor pin and an upright wall pin; small balls
# wait in a pocket at the bottom left, shut in by a brick wall. Pull the wall first and the
# big ball rolls right of the roof, down onto a spring pad that throws it back across into
# the brick wall, which breaks at once and lets the small balls roll out into the bottle;
# the big ball falls after them onto the divider by the bottle's mouth. Pull the floor first
# and it drops left of the roof into the hole, and the wall holds the small balls in.
LEVEL = {"bg": "#9090D4", "hint": 2, "pieces": [
    ("frame",),
    ("pin", -5.1, 8.6, 150),           # the floor, sloping down to the right
    ("pin", 2.35, 10.0, 90),           # the wall, pulled up
    ("big", -1.0, 8.6, 2.0),
    ("post", 1.35, 2.5), ("wall", 1.35, 2.5, 3.2, 1.3), ("wall", 1.35, 2.5, -1.4, 1.9),
    ("hole", -3.0, 1.4, 2.8),
    # The right column leads down onto the pad, which throws the ball up and to the left.
    ("wall", 1.35, 2.5, 1.35, 0.8), ("wall", EDGE, 0.5, 6.4, -3.4),
    ("bouncer", 5.0, -4.4, 155, 9.0),
    # The pocket of small balls behind the brick wall, and the bottle below its mouth; the
    # small balls alone are too few, the big ball's pieces are needed too.
    ("wall", -EDGE, -2.4, -2.3, -4.2), ("gen", -4.8, -2.4, 14, 0.6, 0.8),
    ("breakable", -2.0, -4.6, -2.0, -1.8, 40), ("divider", 0.1, -4.8),
    ("wall", 0.9, -3.9, 0.45, -5.75), ("wall", -2.3, -4.4, -2.45, -5.75),
    ("bowl", -1.0, -6.0, 22)]}

IDEA = 'The spring pad throws the big ball into the brick wall that shuts in the small balls.'
SOLUTION = '2-1'
WRONG = '1-2'  # a full order that fails
MAY_STAY_IN = [1]  # once the wall is out the ball has rolled off the floor pin
