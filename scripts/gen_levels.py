#!/usr/bin/env python3
"""Writes the level templates assets/Resources/Prefabs/Level/Level 1..30.json.

Levels are laid out here in world units (the camera frames about 14 x 25 around the
origin, floor top at y = -11.5) from a few building blocks: walls between two points,
pins by their head and pull direction, generators, bottles, blocks, dividers and holes.
Every level's layout is data (LEVELS below): a list of pieces, each a tuple of its kind and
its numbers, read by the builders. A layout marked "mirror" is built flipped left to right.
Pins are numbered in the order they are listed. No pin's knob comes nearer than KNOB_X to a
side (60 px at 720 wide), so every pin can be dragged.

    python3 scripts/gen_levels.py
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources", "Prefabs", "Level")

WALL_T = 0.4      # wall thickness
WALL_D = 2.0      # wall depth (balls stay at z = 0)
PIN_LEN = 6.0     # a pin's body reaches this far behind its head
HEAP = 0.6        # how far a hole's volume reaches over its rim


def r2(v):
    return round(v, 3)


class Layout:
    def __init__(self, name, bg):
        self.name = name
        self.bg = bg
        self.walls = []
        self.pins = []
        self.gens = []
        self.blocks = []
        self.markers = []
        self.bowls = []
        self.hint = None

    # A static wall whose centre line runs from (x0, y0) to (x1, y1).
    def wall(self, x0, y0, x1, y1, t=WALL_T, ext=0.0):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) + 2 * ext
        ang = math.degrees(math.atan2(dy, dx))
        self.walls.append({
            "name": "Wall %d" % (len(self.walls) + 1),
            "position": [r2((x0 + x1) / 2), r2((y0 + y1) / 2), 0],
            "rotation": [0, 0, r2(ang)],
            "scale": [r2(length), t, WALL_D],
            "components": [
                {"type": "MeshRenderer", "mesh": "Box", "material": "Model/mDivider", "color": "#DCE3EA"},
                {"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.3, "restitution": 0.1},
            ],
        })

    # A chain of walls through the given points.
    def path(self, *pts, **kw):
        for a, b in zip(pts, pts[1:]):
            self.wall(a[0], a[1], b[0], b[1], **kw)

    # A pin whose head is at (hx, hy) and that is pulled out along `angle` (degrees, 0 = to
    # the right, 90 = up); its body reaches PIN_LEN behind the head.
    def pin(self, hx, hy, angle):
        a = math.radians(angle)
        ux, uy = math.cos(a), math.sin(a)
        # The holder's rotation turns its +y onto the pull direction.
        rot = angle - 90.0
        if abs(ux) >= abs(uy):
            over = {"pinType": "Hor", "dirX": "Right" if ux > 0 else "Left"}
        else:
            over = {"pinType": "Ver", "dirY": "Up" if uy > 0 else "Down"}
        n = len(self.pins) + 1
        self.pins.append({
            "name": "Pin %d" % n,
            "position": [r2(hx), r2(hy), 0],
            "rotation": [0, 0, r2(rot)],
            "children": [{"template": "Prefabs/Pieces/Pin", "name": "Pin", "position": [0, 0, 0],
                          "override": {"Pin": over}}],
            "_head": (hx, hy), "_ux": ux,
        })
        return n

    def hint_at(self, pin_number):
        p = self.pins[pin_number - 1]
        hx, hy = p["_head"]
        self.hint = {"name": "Hint", "position": [r2(hx), r2(hy), 0],
                     "components": [{"type": "Hint", "HandDir": "Right" if p["_ux"] >= 0 else "Left"}]}

    def gen(self, x, y, qty, size=0.8, radius=1.5, random_size=True, big=False):
        self.gens.append({
            "name": "BallGen %d" % (len(self.gens) + 1),
            "position": [r2(x), r2(y), 0],
            "components": [
                {"type": "BallGen", "maxRadius": size, "isRandomSize": random_size, "isRandomPos": True,
                 "genQty": qty, "isBigBallGen": big},
                {"type": "debugGizmo", "radius": radius, "isSphere": True},
            ],
        })

    # A bottle whose mouth is at (x, y) (it reaches 4.2 below); target 0 = fake bottle.
    def bowl(self, x, y, target):
        if PROBE and target > 0:
            target = 99  # tuning run: nothing fills, so every ball's fate shows
        name = "Bowl %d" % (len(self.markers) + 1)
        self.markers.append({"name": name, "position": [r2(x), r2(y), 0]})
        self.bowls.append({"tmBowl": "Markers/" + name, "missionCnt": target})

    def multiply(self, x, y, n):
        self.blocks.append({"template": "Prefabs/Pieces/Multiply Block", "name": "Multiply x%d" % n,
                            "position": [r2(x), r2(y), 0],
                            "override": {"MathBlock": {"mathNumber": n}, "Label:TextLabel3D": {"text": "x%d" % n}}})

    def minus(self, x, y, n):
        self.blocks.append({"template": "Prefabs/Pieces/Minus Block", "name": "Minus -%d" % n,
                            "position": [r2(x), r2(y), 0],
                            "override": {"MathBlock": {"mathNumber": n}, "Label:TextLabel3D": {"text": "-%d" % n}}})

    def divider(self, x, y):
        self.blocks.append({"template": "Prefabs/Pieces/Divider", "name": "Divider %d" % (len(self.blocks) + 1),
                            "position": [r2(x), r2(y), 0]})

    # A pocket whose opening (width w) is at height y: the balls that fall in stay lost.
    def hole(self, x, y, w=3.0, depth=2.4):
        self.path((x - w / 2, y), (x - w / 2, y - depth), (x + w / 2, y - depth), (x + w / 2, y))
        # The volume reaches a little over the rim, so balls heaped on the full pocket count too.
        high = depth + HEAP
        self.blocks.append({"template": "Prefabs/Pieces/Hole", "name": "Hole %d" % (len(self.blocks) + 1),
                            "position": [r2(x), r2(y + HEAP - high / 2), 0], "scale": [r2(w / 1.6), r2(high / 1.6), 1]})

    def build(self):
        def clean(nodes):
            return [{k: v for k, v in n.items() if not k.startswith("_")} for n in nodes]

        children = [
            {"name": "Bg", "position": [0, 0, -2.5], "scale": [26, 40, 0.2],
             "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "Model/mFloor"}]},
            {"template": "Prefabs/Pieces/Floor", "name": "Floor", "position": [0, -12, 0]},
            {"name": "Markers", "children": self.markers},
            {"name": "Walls", "children": self.walls},
            {"name": "Pins", "children": clean(self.pins)},
        ]
        if self.blocks:
            children.append({"name": "Blocks", "children": self.blocks})
        children.append({"name": "Generators", "children": self.gens})
        if self.hint:
            children.append(self.hint)
        # The referee: balls that leave this box are lost, balls still uncounted once every
        # pin is out and nothing moves are counted where they rest.
        children.append({"name": "Play Area", "position": [0, 6, 0],
                         "components": [{"type": "PlayArea", "halfSize": [7.6, 20.0], "restSeconds": 3.0}]})
        return {
            "name": self.name,
            "components": [{"type": "Level", "bgColor": self.bg, "Bowls": self.bowls}],
            "children": children,
        }


def frame(L):
    """The two side walls that keep every ball in view."""
    L.wall(-7.2, -11.5, -7.2, 12.5)
    L.wall(7.2, -11.5, 7.2, 12.5)


EDGE = 7.4  # walls that meet a side wall start inside it, so no ledge is left at the joint
OPEN = 1.6  # half the opening of a chamber: wide enough that the balls never arch over it


def hopper(L, cx, top, bottom, half_top, half_open=OPEN):
    """A V-shaped chamber: walls from (cx -+ half_top, top) down to (cx -+ half_open, bottom)."""
    L.wall(cx - half_top, top, cx - half_open, bottom, ext=0.2)
    L.wall(cx + half_top, top, cx + half_open, bottom, ext=0.2)


def chute(L, cx, top, bottom, half_top, half_bottom=1.45):
    """A funnel that guides falling balls into a bottle mouth below it: its walls end just
    over the mouth and inside it, so no ball is thrown past the bottle's rim."""
    L.wall(cx - half_top, top, cx - half_bottom, bottom)
    L.wall(cx + half_top, top, cx + half_bottom, bottom)


def post(L, x, y):
    """A round top on a wall's upper end (a rod seen end on), so no ball stays on it."""
    L.walls.append({
        "name": "Post %d" % (len(L.walls) + 1), "position": [r2(x), r2(y), 0], "rotation": [90, 0, 0],
        "scale": [0.56, WALL_D, 0.56],
        "components": [
            {"type": "MeshRenderer", "mesh": "Cylinder", "material": "Model/mDivider", "color": "#DCE3EA"},
            {"type": "CylinderCollider", "radius": 0.5, "height": 1.0, "direction": 1, "friction": 0.05,
             "restitution": 0.1},
        ],
    })


PROBE = bool(os.environ.get("PROBE_TARGETS"))
BOWL_Y = -5.0  # bottle mouths; a bottle reaches 4.2 below, leaving room to sink
CHUTE_END = -4.75  # a chute's walls end this high, just over a bottle's mouth
KNOB_X = 5.3   # no knob centre further out than this from the middle (60 px from the edge at 720 wide)

# Standard places: the two columns under the hoppers, their gates and their bottles.
CX = 3.4       # a side column's middle
GATE_X = 5.1   # a side column's gate pin head (its knob sits 0.2 further out)
BX = 3.6       # a side bottle's middle


def build_layout(L, pieces, mirror):
    """Lays out a level from its list of pieces."""
    m = -1.0 if mirror else 1.0

    def ang(a):
        return (180.0 - a) % 360.0 if mirror else a

    for piece in pieces:
        kind, args = piece[0], list(piece[1:])
        if kind == "frame":
            frame(L)
        elif kind == "hopper":       # cx, top, bottom, half_top[, half_open]
            args[0] *= m
            hopper(L, *args)
        elif kind == "pin":          # head x, head y, pull angle
            hx, hy, a = args
            a = ang(a)
            knob = hx * m + 0.2 * math.cos(math.radians(a))
            assert abs(knob) <= KNOB_X + 1e-6, "%s: pin knob at x = %.2f is too near the side" % (L.name, knob)
            L.pin(hx * m, hy, a)
        elif kind == "wall":         # x0, y0, x1, y1
            L.wall(args[0] * m, args[1], args[2] * m, args[3])
        elif kind == "chute":        # cx, top, bottom, half_top[, half_bottom]
            args[0] *= m
            chute(L, *args)
        elif kind == "post":         # x, y
            post(L, args[0] * m, args[1])
        elif kind == "gen":          # x, y, qty[, size, radius, random_size, big]
            args[0] *= m
            L.gen(*args)
        elif kind == "big":          # x, y: one big ball for a divider
            L.gen(args[0] * m, args[1], 1, size=args[2] if len(args) > 2 else 1.6, random_size=False, big=True,
                  radius=0.3)
        elif kind == "bowl":         # x, y, target (0 = fake)
            L.bowl(args[0] * m, args[1], args[2])
        elif kind == "multiply":
            L.multiply(args[0] * m, args[1], args[2])
        elif kind == "minus":
            L.minus(args[0] * m, args[1], args[2])
        elif kind == "divider":
            L.divider(args[0] * m, args[1])
        elif kind == "hole":         # x, y[, w, depth]
            args[0] *= m
            L.hole(*args)
        else:
            raise ValueError("%s: unknown piece %r" % (L.name, kind))


# Each level: background colour, the pin the hint hand points at, optionally "mirror", and
# its pieces. The comments say what the player has to see.
LEVELS = {
    # One chamber, one pin, one bottle.
    1: {"bg": "#A589D6", "hint": 1, "pieces": [
        ("frame",), ("hopper", 0, 9.0, 3.5, 4.5, 1.7), ("pin", 3.4, 3.2, 0), ("chute", 0, 1.6, CHUTE_END, EDGE),
        ("gen", 0, 8.0, 14), ("bowl", 0, BOWL_Y, 11)]},
    # Two chambers, two pins, one bottle that needs both.
    2: {"bg": "#6FA8DC", "hint": 1, "pieces": [
        ("frame",), ("hopper", -3.4, 9.8, 5.3, 3.0), ("hopper", 3.4, 9.8, 3.1, 3.0),
        ("pin", -5.1, 5.0, 180), ("pin", 5.1, 2.8, 0), ("chute", 0, 0.2, CHUTE_END, EDGE),
        ("gen", -3.4, 8.8, 8), ("gen", 3.4, 8.8, 8), ("bowl", 0, BOWL_Y, 10)]},
    # A ramp pin under the chamber rolls the balls past the bottle: it goes first.
    3: {"bg": "#F6B26B", "hint": 2, "pieces": [
        ("frame",), ("hopper", 0, 11.0, 6.2, 3.5), ("pin", 3.6, 5.9, 0),
        ("pin", 4.4, 4.2, 20),              # ramp down to the left, pulled out up and right
        ("chute", 0, 0.5, CHUTE_END, 2.0),
        ("gen", 0, 10.0, 15), ("bowl", 0, BOWL_Y, 12)]},
    # The ramp pin leads into a fake bottle; pulled first, the balls drop into the real one.
    4: {"bg": "#93C47D", "hint": 2, "pieces": [
        ("frame",), ("hopper", 3.0, 11.5, 6.2, 3.3), ("pin", -0.6, 5.9, 180),
        ("pin", 5.1, 3.8, 25),              # ramp down to the left, to the fake bottle
        ("chute", 3.4, 0.4, CHUTE_END, 2.3), ("wall", -EDGE, 0.6, -5.25, -4.4), ("wall", -0.6, 0.0, -1.75, -4.4),
        ("post", -0.6, 0.0),
        ("gen", 3.0, 10.5, 16), ("bowl", 3.4, BOWL_Y, 13), ("bowl", -3.5, BOWL_Y, 0)]},
    # A multiply block triples the balls; the ramp pin below it tips them into a hole.
    5: {"bg": "#E06666", "hint": 2, "pieces": [
        ("frame",), ("hopper", -3.0, 12.0, 8.2, 2.8), ("pin", 0.3, 7.9, 0), ("multiply", -3.0, 5.2, 3),
        ("pin", -5.1, 2.6, 160),            # ramp down to the right into the hole
        ("hole", 2.1, -0.8, 3.6, 3.0), ("post", 0.3, -0.8), ("post", 3.9, -0.8),
        ("wall", -EDGE, 0.4, -4.75, -4.4), ("wall", 0.3, -0.8, -1.25, -4.4),
        ("gen", -3.0, 11.0, 7, 0.8, 1.2), ("bowl", -3.0, BOWL_Y, 22)]},
    # Two ways down to one bottle: past a minus 10 or past a minus 3.
    6: {"bg": "#76A5AF", "hint": 2, "pieces": [
        ("frame",), ("hopper", 0.0, 12.0, 8.2, 3.5), ("pin", 3.6, 7.9, 0),
        ("pin", 3.0, 6.2, 20),              # ramp down to the left, pulled out up and right
        ("minus", -4.5, 1.0, 10), ("minus", 0.0, 3.0, 3), ("chute", 0, 0.8, CHUTE_END, EDGE),
        ("gen", 0.0, 11.0, 20), ("bowl", 0.0, BOWL_Y, 14)]},
    # Two big balls over a divider that breaks them into small ones over the bottle; the ramp
    # pin rolls them past it to the floor, so it goes first.
    7: {"bg": "#FFD966", "hint": 2, "pieces": [
        ("frame",), ("hopper", -3.4, 12.3, 8.3, 3.2, 1.9), ("pin", 0.2, 8.0, 0),
        ("pin", -5.1, 6.6, 160),            # ramp down to the right, pulled out up and left
        ("divider", -3.4, 3.2), ("chute", -3.4, 1.2, CHUTE_END, 3.4),
        ("big", -4.4, 11.0), ("big", -2.4, 11.6), ("bowl", -3.4, BOWL_Y, 14)]},
    # Two bottles; the right chamber's ramp pin tips its balls into the hole: it goes first.
    8: {"bg": "#8E7CC3", "hint": 3, "pieces": [
        ("frame",), ("hopper", -CX, 12.0, 7.5, 2.6), ("hopper", CX, 12.0, 7.5, 2.6),
        ("pin", -GATE_X, 7.2, 180), ("pin", GATE_X, 6.9, 0),
        ("pin", GATE_X, 5.4, 20),           # ramp down to the left into the hole
        ("wall", -1.3, 5.2, -1.3, 0.2), ("post", -1.3, 5.2), ("hole", 0.0, 0.2, 2.6, 2.4),
        ("chute", -BX, -0.6, CHUTE_END, 2.2), ("chute", BX, -0.6, CHUTE_END, 2.2),
        ("gen", -CX, 11.0, 12, 0.8, 1.2), ("gen", CX, 11.0, 14, 0.8, 1.2),
        ("bowl", -BX, BOWL_Y, 10), ("bowl", BX, BOWL_Y, 11)]},
    # Left: a multiply block. Right: a minus block. The ramp pin would send the right
    # chamber's balls to the left bottle, so it goes first.
    9: {"bg": "#C27BA0", "hint": 3, "pieces": [
        ("frame",), ("hopper", -CX, 12.3, 9.0, 2.6), ("hopper", CX, 12.3, 9.0, 2.6),
        ("pin", -GATE_X, 8.7, 180), ("pin", GATE_X, 8.4, 0),
        ("pin", GATE_X, 7.3, 20),           # ramp down to the left, pulled out up and right
        ("wall", 5.7, 7.1, EDGE, 8.0),      # turns balls bounced past the ramp's head back on to it
        ("wall", 1.0, 5.2, -2.3, 4.2),      # slide on to the multiply block
        ("multiply", -CX, 2.6, 3), ("minus", CX, 1.5, 4),
        ("wall", -EDGE, 0.6, -5.25, -4.4), ("wall", 0.0, 0.0, -1.75, -4.4), ("wall", 0.0, 0.0, 1.75, -4.4),
        ("wall", 0.0, 0.0, 0.0, 3.0), ("post", 0.0, 3.0), ("wall", EDGE, 0.6, 5.25, -4.4),
        ("gen", -CX, 11.5, 6, 0.8, 1.0), ("gen", CX, 11.5, 10, 0.8, 1.0),
        ("bowl", -BX, BOWL_Y, 18), ("bowl", BX, BOWL_Y, 5)]},
    # Everything at once: a big ball for the divider, a multiply and a minus block, a hole
    # behind a ramp pin, two bottles and a fake one between them.
    10: {"bg": "#6D9EEB", "hint": 3, "pieces": [
        ("frame",), ("hopper", -4.0, 12.3, 9.5, 2.5, 1.9), ("hopper", CX, 12.3, 10.0, 2.4),
        ("pin", -0.8, 9.2, 0), ("pin", GATE_X, 9.7, 0),
        ("pin", GATE_X, 5.6, 20),           # ramp down to the left into the hole
        ("divider", -4.0, 5.5), ("wall", -1.6, 8.6, -1.6, 1.0), ("post", -1.6, 8.6),
        ("wall", -1.6, 1.0, -2.75, -4.4), ("wall", -EDGE, 2.0, -6.25, -4.4),
        ("multiply", CX, 7.6, 3), ("minus", 4.4, 1.2, 6),
        ("hole", -0.2, 2.8, 2.8, 3.4), ("post", 1.2, 2.8),
        ("wall", 1.9, -0.5, 2.75, -4.4), ("wall", EDGE, 0.5, 6.25, -4.4),
        ("big", -4.0, 11.0, 1.7), ("gen", CX, 11.5, 6, 0.8, 1.0),
        ("bowl", -4.5, BOWL_Y, 13), ("bowl", 0.0, BOWL_Y, 0), ("bowl", 4.5, BOWL_Y, 12)]},
}

# Pieces of the side columns, written for the left one (a "mirror" level flips them).
def side(qty, gate_y=8.7, size=0.8):
    """A chamber in the left column, its gate pin and its balls."""
    return [("hopper", -CX, 12.3, 9.0, 2.6), ("pin", -GATE_X, gate_y, 180), ("gen", -CX, 11.5, qty, size, 1.0)]


def right_side(qty, gate_y=8.4, size=0.8):
    return [("hopper", CX, 12.3, 9.0, 2.6), ("pin", GATE_X, gate_y, 0), ("gen", CX, 11.5, qty, size, 1.0)]


LEFT_RAMP = ("pin", -GATE_X, 7.2, 160)   # under the left chamber, down to the middle
RIGHT_RAMP = ("pin", GATE_X, 7.0, 20)    # under the right chamber, down to the middle
LEFT_BOTTLE_CHUTE = ("chute", -BX, 0.5, CHUTE_END, 2.4)
RIGHT_BOTTLE_CHUTE = ("chute", BX, 0.5, CHUTE_END, 2.4)


def middle_hole(stop_x):
    """A hole in the middle; a wall at stop_x (the far side) stops balls rolled off a ramp."""
    return [("wall", stop_x, 5.6, stop_x, 1.0), ("post", stop_x, 5.6), ("hole", 0.0, 1.0, 2.0, 2.4),
            ("post", -stop_x, 1.0)]


def middle_fake(stop_x):
    """A fake bottle in the middle, under a funnel; a wall at stop_x stops rolled balls."""
    return [("wall", stop_x, 5.6, stop_x, 0.6), ("post", stop_x, 5.6), ("wall", -stop_x, 2.0, -stop_x, 0.6),
            ("post", -stop_x, 2.0), ("bowl", 0.0, -1.0, 0)]


LEVELS.update({
    # The ramp pin under the chamber rolls the balls into the hole; the multiply block waits below.
    11: {"bg": "#B4A7D6", "hint": 2, "pieces": [
        ("frame",), *side(8), LEFT_RAMP, *middle_hole(1.0), ("multiply", -CX, 3.2, 2), LEFT_BOTTLE_CHUTE,
        ("bowl", -BX, BOWL_Y, 18), ("bowl", BX, BOWL_Y, 0)]},
    # The same trap the other way round, into a fake bottle, with a minus block over the real one.
    12: {"bg": "#9FC5E8", "hint": 2, "mirror": True, "pieces": [
        ("frame",), *side(18), LEFT_RAMP, *middle_fake(1.0), ("minus", -CX, 3.2, 4), LEFT_BOTTLE_CHUTE,
        ("bowl", -BX, BOWL_Y, 11)]},
    # Two chambers, two bottles; the right ramp would send the right balls to the left bottle.
    13: {"bg": "#F9CB9C", "hint": 3, "pieces": [
        ("frame",), *side(10), *right_side(10), RIGHT_RAMP, LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
        ("post", 0.0, 0.5), ("bowl", -BX, BOWL_Y, 8), ("bowl", BX, BOWL_Y, 8)]},
    # A big ball breaks on the left; the right balls have a trap ramp into the hole.
    14: {"bg": "#B6D7A8", "hint": 3, "pieces": [
        ("frame",), ("hopper", -CX, 12.3, 9.0, 2.6, 1.9), ("pin", -GATE_X, 8.7, 180), ("big", -CX, 11.2, 1.6),
        ("divider", -CX, 4.2), *right_side(9), RIGHT_RAMP, *middle_hole(-1.0), LEFT_BOTTLE_CHUTE,
        RIGHT_BOTTLE_CHUTE, ("bowl", -BX, BOWL_Y, 8), ("bowl", BX, BOWL_Y, 7)]},
    # Two gates one under the other, and a ramp under them that rolls the balls to the floor.
    15: {"bg": "#EA9999", "hint": 3, "pieces": [
        ("frame",), ("hopper", 0.0, 12.3, 9.2, 2.8), ("pin", 3.0, 8.9, 0), ("pin", -3.0, 8.4, 180),
        ("pin", 4.4, 6.4, 20), ("multiply", 0.0, 2.8, 2), ("chute", 0.0, 0.8, CHUTE_END, 2.0),
        ("gen", 0.0, 11.5, 9, 0.8, 1.2), ("bowl", 0.0, BOWL_Y, 20)]},
    # Left: a multiply block for the left bottle. Right: a minus block. The left ramp would
    # pour the multiplied balls into the right bottle.
    16: {"bg": "#A2C4C9", "hint": 3, "pieces": [
        ("frame",), *side(7), *right_side(12), LEFT_RAMP, ("multiply", -CX, 4.0, 3), ("minus", CX, 4.0, 5),
        LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE, ("post", 0.0, 0.5),
        ("bowl", -BX, BOWL_Y, 20), ("bowl", BX, BOWL_Y, 5)]},
    # Two bottles and a fake one in the middle that the right ramp feeds.
    17: {"bg": "#FFE599", "hint": 3, "mirror": True, "pieces": [
        ("frame",), *side(9), *right_side(9), RIGHT_RAMP, *middle_fake(-1.0), ("multiply", -CX, 3.2, 2),
        LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE, ("bowl", -BX, BOWL_Y, 11), ("bowl", BX, BOWL_Y, 7)]},
    # Both chambers have a trap ramp into the one hole: both ramps before either gate.
    18: {"bg": "#D5A6BD", "hint": 3, "pieces": [
        ("frame",), *side(10), *right_side(10), LEFT_RAMP, RIGHT_RAMP, ("hole", 0.0, 1.6, 2.4, 2.4),
        ("post", -1.2, 1.6), ("post", 1.2, 1.6), LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
        ("bowl", -BX, BOWL_Y, 7), ("bowl", BX, BOWL_Y, 7)]},
    # A big ball over a divider; the ramp pin would roll it on to a minus block that takes it whole.
    19: {"bg": "#A4C2F4", "hint": 2, "pieces": [
        ("frame",), ("hopper", -CX, 12.3, 9.0, 2.6, 1.9), ("pin", -GATE_X, 8.7, 180), ("big", -CX, 11.2, 1.6),
        LEFT_RAMP, ("divider", -CX, 4.0), ("minus", 0.6, 3.4, 1), *right_side(8), ("multiply", CX + 0.6, 6.0, 2),
        LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE, ("bowl", -BX, BOWL_Y, 7), ("bowl", BX, BOWL_Y, 16)]},
    # Everything at once: the big ball, a multiply and a minus block, a trap ramp into the
    # hole and a fake bottle.
    20: {"bg": "#B7B7E0", "hint": 3, "pieces": [
        ("frame",), ("hopper", -CX, 12.3, 9.0, 2.6, 1.9), ("pin", -GATE_X, 8.7, 180), ("big", -CX, 11.2, 1.7),
        ("divider", -CX, 4.4), *right_side(7), ("multiply", CX, 3.6, 3), RIGHT_RAMP,
        *middle_hole(-1.0), ("minus", CX, 1.6, 4), LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
        ("bowl", -BX, BOWL_Y, 8), ("bowl", BX, BOWL_Y, 12)]},
})

LEVELS.update({
    # The ramp pin rolls the balls on to a deep minus block that takes them all; pulled
    # first, it lets them drop through a multiply block into the bottle.
    21: {"bg": "#7EC8A9", "hint": 2, "pieces": [
        ("frame",), ("hopper", 0.0, 12.3, 9.2, 2.8), ("pin", 3.0, 8.9, 0),
        ("pin", 4.4, 7.0, 20), ("minus", -4.2, 3.6, 20), ("multiply", 0.0, 3.0, 2), ("chute", 0.0, 0.8, CHUTE_END, 2.4),
        ("gen", 0.0, 11.5, 10, 0.8, 1.2), ("bowl", 0.0, BOWL_Y, 22)]},
    # Two chambers over a shared multiply block; the left ramp sends the left balls into a
    # fake bottle before they reach it.
    22: {"bg": "#E6B8AF", "hint": 3, "mirror": True, "pieces": [
        ("frame",), *side(6), *right_side(6), LEFT_RAMP, *middle_fake(1.0), ("multiply", -CX, 3.2, 3),
        ("multiply", CX, 3.2, 2), LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
        ("bowl", -BX, BOWL_Y, 14), ("bowl", BX, BOWL_Y, 12)]},
    # Two gates in a row on the left, a trap ramp on the right into the hole.
    23: {"bg": "#C9DAF8", "hint": 4, "pieces": [
        ("frame",), *side(10), ("pin", -GATE_X + 0.2, 7.6, 180), *right_side(10), RIGHT_RAMP,
        *middle_hole(-1.0), ("minus", -CX, 3.4, 3), LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
        ("bowl", -BX, BOWL_Y, 4), ("bowl", BX, BOWL_Y, 8)]},
    # Both ramps lead to the other side's bottle, and the right one's minus block eats most
    # of what comes over from the left: each ramp goes before its gate.
    24: {"bg": "#F4CCCC", "hint": 3, "pieces": [
        ("frame",), *side(8), *right_side(14), LEFT_RAMP, RIGHT_RAMP, ("minus", CX, 2.2, 6),
        LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE, ("post", 0.0, 0.5),
        ("bowl", -BX, BOWL_Y, 7), ("bowl", BX, BOWL_Y, 6)]},
    # A big ball on each side; the right ramp rolls its big ball into the hole.
    25: {"bg": "#D9EAD3", "hint": 3, "mirror": True, "pieces": [
        ("frame",), ("hopper", -CX, 12.3, 9.0, 2.6, 1.9), ("pin", -GATE_X, 8.7, 180), ("big", -CX, 11.2, 1.5),
        ("hopper", CX, 12.3, 9.0, 2.6, 1.9), ("pin", GATE_X, 8.4, 0), ("big", CX, 11.2, 1.8),
        ("divider", -CX, 4.2), ("divider", CX, 3.6), RIGHT_RAMP, *middle_hole(-1.0),
        LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE, ("bowl", -BX, BOWL_Y, 7), ("bowl", BX, BOWL_Y, 10)]},
    # Both chambers have a trap ramp into the fake bottle in the middle; a multiply block on
    # the left, a minus block on the right.
    26: {"bg": "#FCE5CD", "hint": 3, "pieces": [
        ("frame",), *side(8), *right_side(9), LEFT_RAMP, RIGHT_RAMP, ("wall", -1.0, 5.0, -1.0, 0.6),
        ("wall", 1.0, 5.0, 1.0, 0.6), ("post", -1.0, 5.0), ("post", 1.0, 5.0), ("bowl", 0.0, -1.0, 0),
        ("multiply", -CX, 3.2, 2), ("minus", CX, 2.2, 3), LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
        ("bowl", -BX, BOWL_Y, 17), ("bowl", BX, BOWL_Y, 5)]},
    # Four pins: two gates and two ramps; the left ramp feeds a minus block, the right one the hole.
    27: {"bg": "#CFE2F3", "hint": 3, "pieces": [
        ("frame",), *side(9), *right_side(9), LEFT_RAMP, RIGHT_RAMP, ("hole", 0.0, 1.6, 2.4, 2.4),
        ("post", -1.2, 1.6), ("post", 1.2, 1.6), ("multiply", -CX, 3.4, 2), ("multiply", CX, 3.4, 2),
        LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE, ("bowl", -BX, BOWL_Y, 18), ("bowl", BX, BOWL_Y, 18)]},
    # The left balls must go through the multiply block; the left ramp takes them to a fake
    # bottle, and the right chamber's minus block eats the first few.
    28: {"bg": "#D9D2E9", "hint": 3, "mirror": True, "pieces": [
        ("frame",), *side(7), *right_side(14), LEFT_RAMP, *middle_fake(1.0), ("multiply", -CX, 3.2, 3),
        ("minus", CX, 4.3, 8), LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
        ("bowl", -BX, BOWL_Y, 20), ("bowl", BX, BOWL_Y, 5)]},
    # Two gates on the right, one on the left, a ramp that tips the right balls left.
    29: {"bg": "#EAD1DC", "hint": 4, "pieces": [
        ("frame",), *side(8), *right_side(8), ("pin", GATE_X - 0.2, 7.9, 0), RIGHT_RAMP,
        ("multiply", CX, 3.2, 3), ("minus", -CX, 3.4, 2), LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE,
        ("post", 0.0, 0.5), ("bowl", -BX, BOWL_Y, 5), ("bowl", BX, BOWL_Y, 22)]},
    # The last: a big ball and a divider, multiply and minus blocks, a hole, a fake bottle and
    # four pins.
    30: {"bg": "#FFF2CC", "hint": 3, "pieces": [
        ("frame",), ("hopper", -CX, 12.3, 9.0, 2.6, 1.9), ("pin", -GATE_X, 8.7, 180), ("big", -CX, 11.2, 1.6),
        *right_side(8), LEFT_RAMP, RIGHT_RAMP, ("divider", -CX, 4.0), ("multiply", CX, 3.4, 2),
        ("hole", 0.0, 1.6, 2.4, 2.4), ("post", -1.2, 1.6), ("post", 1.2, 1.6), ("minus", CX, 1.5, 3),
        LEFT_BOTTLE_CHUTE, RIGHT_BOTTLE_CHUTE, ("bowl", -BX, BOWL_Y, 8), ("bowl", BX, BOWL_Y, 10)]},
})


# What each level teaches and how it is solved, for the checker and docs/levels.md. A level
# marked legacy is still of the old design (awaiting its rework for a player's speed): the
# full check holds it to every rule and fails it, the quick check in `make test` only to the
# old ones. "mayStayIn" would list pins a clearing order may leave in (none does).
DESIGN = {
    1: ("One chamber, one pin, one bottle: pull the pin.", "1"),
    2: ("Two chambers feed one bottle that needs them both: pull both pins, in either order.", "1-2 or 2-1"),
    3: ("A ramp pin under the chamber rolls the balls past the bottle: it goes first.", "2-1"),
    4: ("The ramp pin leads into a fake bottle; pulled first, the balls drop into the real one.", "2-1"),
    5: ("A multiply block triples the balls; the ramp pin below it tips them into a hole.", "2-1"),
    6: ("Two ways down to one bottle: past a minus 10 or past a minus 3.", "2-1"),
    7: ("Big balls over a divider that breaks them over the bottle; the ramp pin rolls them past it.", "2-1"),
    8: ("Two bottles; the right chamber's ramp pin tips its balls into the hole.", "3 before 2"),
    9: ("A multiply block on the left, a minus block on the right; the ramp would cross them over.", "3 before 2"),
    10: ("A big ball, a multiply and a minus block, a hole behind a ramp pin and a fake bottle.", "3 before 2"),
    11: ("The ramp pin under the chamber rolls the balls into the hole; a multiply block waits below.", "2-1"),
    12: ("The same trap into a fake bottle, with a minus block over the real one.", "2-1"),
    13: ("Two chambers, two bottles; the right ramp would send the right balls left.", "3 before 2"),
    14: ("A big ball breaks on the left; the right balls have a trap ramp into the hole.", "3 before 2"),
    15: ("Two gates one under the other and a ramp under them.", "3 first"),
    16: ("A multiply block for the left bottle, a minus block for the right; the left ramp crosses them.", "3 before 1"),
    17: ("Two bottles and a fake one in the middle that the right ramp feeds.", "3 before 2"),
    18: ("Both chambers have a trap ramp into the one hole.", "3 and 4 before 1 and 2"),
    19: ("A big ball over a divider; the ramp pin rolls it on to a minus block.", "2 before 1"),
    20: ("A big ball, a multiply and a minus block, a trap ramp into the hole and a fake bottle.", "3 before 2"),
    21: ("The ramp pin rolls the balls on to a deep minus block; pulled first, they meet a multiply block.", "2-1"),
    22: ("Two chambers over multiply blocks; the left ramp sends the left balls into a fake bottle.", "3 before 1"),
    23: ("Two gates in a row on the left, a trap ramp on the right into the hole.", "4 before 3"),
    24: ("Both ramps lead to the other side's bottle; each ramp goes before its gate.", "3 before 1, 4 before 2"),
    25: ("A big ball on each side; the right ramp rolls its big ball into the hole.", "3 before 2"),
    26: ("Both chambers have a trap ramp into the fake bottle in the middle.", "3 before 1, 4 before 2"),
    27: ("Two gates and two ramps; the ramps feed the hole.", "3 before 1, 4 before 2"),
    28: ("The left balls must pass the multiply block; the left ramp takes them to a fake bottle.", "3 before 1"),
    29: ("Two gates on the right, one on the left, a ramp that tips the right balls left.", "4 before 3"),
    30: ("A big ball and a divider, multiply and minus blocks, a hole, a fake bottle and four pins.", "3 before 1, 4 before 2"),
}
REWORKED = {1, 2}


def main():
    os.makedirs(OUT, exist_ok=True)
    design = {}
    for n in range(1, 31):
        idea, solution = DESIGN[n]
        design[str(n)] = {"idea": idea, "solution": solution}
        if n not in REWORKED:
            design[str(n)]["legacy"] = True
    with open(os.path.join(OUT, "Design.json"), "w") as f:
        json.dump(design, f, indent=1)
        f.write("\n")
    assert sorted(LEVELS) == list(range(1, 31)), "levels 1 to 30, each its own layout"
    colours = [LEVELS[n]["bg"] for n in LEVELS]
    assert len(set(colours)) == 30, "every level has its own colour"
    for n in range(1, 31):
        level = LEVELS[n]
        L = Layout("Level %d" % n, level["bg"])
        build_layout(L, level["pieces"], level.get("mirror", False))
        L.hint_at(level["hint"])
        with open(os.path.join(OUT, "Level %d.json" % n), "w") as f:
            json.dump(L.build(), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
