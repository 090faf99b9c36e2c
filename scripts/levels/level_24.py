from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# Both ramps lead to the other side's bottle, and the right one's minus block eats most
# of what comes over from the left: each ramp goes before its gate.
LEVEL = {"bg": "#F4CCCC", "hint": 3, "pieces": [
    ("frame",), *side(8), *right_side(14), LEFT_RAMP, RIGHT_RAMP, ("minus", CX, 2.2, 6),
    LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE, ("post", 0.0, 0.5),
    ("bowl", -BX, BOWL_Y, 7), ("bowl", BX, BOWL_Y, 6)]}

IDEA = "Both ramps lead to the other side's bottle; each ramp goes before its gate."
SOLUTION = '3 before 1, 4 before 2'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
