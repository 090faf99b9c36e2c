from level_parts import *  # noqa: F401,F403 (the pieces and standard places)

# The same trap the other way round, into a fake bottle, with a minus block over the real one.
LEVEL = {"bg": "#9FC5E8", "hint": 2, "mirror": True, "pieces": [
    ("frame",), *side(18), LEFT_RAMP, *middle_fake(1.0), ("minus", -CX, 3.2, 4), LEFT_BOTTLE_CHUTE,
    ("bowl", -BX, BOWL_Y, 11)]}

IDEA = 'The same trap into a fake bottle, with a minus block over the real one.'
SOLUTION = '2-1'
LEGACY = True  # still of the old design, awaiting its rework for a player's speed
