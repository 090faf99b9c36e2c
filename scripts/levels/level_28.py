from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# A corner and a gate that never meet. The big ball rests in the corner of a floor pin
# sloping down to the right and a wall pin; the floor pulled first drops it left of the roof,
# onto the divider over the left bottle; the wall first lets it roll right of the roof, into
# the hole. Small balls wait on the right, in the wedge between a steep gate pin and the
# side wall, and fall down their own channel into the right bottle whenever it is pulled.
LEVEL = {"bg": "#D9D2E9", "hint": 1, "pieces": [
    ("frame",),
    ("pin", -4.6, 9.0, 150),           # the floor, sloping down to the right
    ("pin", 2.35, 10.4, 90),           # the wall, pulled up
    ("pin", 4.6, 10.6, 120),           # the gate: a steep pin that holds the small balls
    ("big", -1.0, 9.0, 2.0), ("gen", 6.2, 9.6, 12, 0.8, 0.6),
    ("post", 1.35, 2.3), ("wall", 1.35, 2.3, 2.9, 1.3), ("wall", 1.35, 2.3, -0.6, 1.1),
    ("wall", 1.35, 2.3, 1.35, -0.9),
    ("wall", -3.0, 2.6, -3.0, -0.2), ("post", -3.0, 2.6), ("divider", -1.6, -1.4),
    ("wall", -3.0, -0.2, -3.8, -1.8), ("wall", -3.8, -1.8, -2.0 - 1.35, -5.6), ("wall", 1.35, -0.9, -2.0 + 1.35, -5.6),
    ("hole", 3.1, 0.4, 2.6),
    ("wall", 4.9, 8.6, 4.9, -1.0), ("post", 4.9, 8.6), ("wall", 4.9, -1.0, 5.4 - 1.35, -5.6),
    ("wall", EDGE, -1.0, 5.4 + 1.35, -5.6),
    ("bowl", -2.0, BOWL_Y, 11), ("bowl", 5.4, BOWL_Y, 8)]}

IDEA = 'Drop the big ball onto the divider; the small balls have a way of their own.'
SOLUTION = '1-2-3 or 1-3-2 or 3-1-2'
WRONG = '2-1-3'  # a full order that fails
MAY_STAY_IN = [2]  # once the floor is out the big ball has dropped past the wall pin
