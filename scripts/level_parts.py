"""The pieces the levels are built of (scripts/levels/level_NN.py use them).

Levels are laid out in world units (the camera frames about 14 x 25 around the
origin, floor top at y = -11.5) from a few building blocks: walls between two points,
pins by their head and pull direction, generators, bottles, blocks, dividers and holes,
spring pads, breakable walls, conveyor belts and locked pins (pins that wait for a key pin).
Every level's layout is data (LEVEL in its file): a list of pieces, each a tuple of its kind
and its numbers, read by the builders. A layout marked "mirror" is built flipped left to right.
Pins are numbered in the order they are listed. No pin's knob comes nearer than KNOB_X to a
side (60 px at 720 wide), so every pin can be dragged.
"""
import math
import os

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

    # A pin that does not slide until pin `key` is out (a padlock hangs on it till then).
    def lock(self, hx, hy, angle, key):
        n = self.pin(hx, hy, angle)
        p = self.pins[n - 1]
        child = p["children"][0]
        child["template"] = "Prefabs/Pieces/Locked Pin"
        child["override"]["PinLock"] = {"keyPin": "Pins/Pin %d/Pin" % key}
        p["_key"] = key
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

    # A spring pad at (x, y) that throws the balls landing on it along `angle` (degrees,
    # 90 = straight up) at `speed`.
    def bouncer(self, x, y, angle=90.0, speed=12.0):
        self.blocks.append({"template": "Prefabs/Pieces/Bouncer", "name": "Bouncer %d" % (len(self.blocks) + 1),
                            "position": [r2(x), r2(y), 0], "rotation": [0, 0, r2(angle - 90.0)],
                            "override": {"Bouncer": {"speed": speed}}})

    # A wall from (x0, y0) to (x1, y1) that breaks after `hits` strikes of a ball (or one of
    # a big ball).
    def breakable(self, x0, y0, x1, y1, hits):
        dx, dy = x1 - x0, y1 - y0
        self.blocks.append({"template": "Prefabs/Pieces/Breakable Wall",
                            "name": "Breakable Wall %d" % (len(self.blocks) + 1),
                            "position": [r2((x0 + x1) / 2), r2((y0 + y1) / 2), 0],
                            "rotation": [0, 0, r2(math.degrees(math.atan2(dy, dx)))],
                            "override": {"BreakableWall": {"hits": hits, "length": r2(math.hypot(dx, dy))},
                                         "Label:TextLabel3D": {"text": "%d" % hits}}})

    # A belt from (x0, y0) to (x1, y1) that carries the balls on it towards (x1, y1) at `speed`.
    def conveyor(self, x0, y0, x1, y1, speed=2.0):
        dx, dy = x1 - x0, y1 - y0
        self.blocks.append({"template": "Prefabs/Pieces/Conveyor", "name": "Conveyor %d" % (len(self.blocks) + 1),
                            "position": [r2((x0 + x1) / 2), r2((y0 + y1) / 2), 0],
                            "rotation": [0, 0, r2(math.degrees(math.atan2(dy, dx)))],
                            "override": {"Conveyor": {"speed": speed, "direction": "Right",
                                                      "length": r2(math.hypot(dx, dy))}}})

    # A pocket whose opening (width w) is at height y: the balls that fall in stay lost.
    def hole(self, x, y, w=3.0, depth=2.4):
        self.path((x - w / 2, y), (x - w / 2, y - depth), (x + w / 2, y - depth), (x + w / 2, y))
        # The volume reaches a little over the rim, so balls heaped on the full pocket count too.
        high = depth + HEAP
        self.blocks.append({"template": "Prefabs/Pieces/Hole", "name": "Hole %d" % (len(self.blocks) + 1),
                            "position": [r2(x), r2(y + HEAP - high / 2), 0], "scale": [r2(w / 1.6), r2(high / 1.6), 1]})

    def build(self):
        for n, p in enumerate(self.pins, 1):
            key = p.get("_key")
            if key is not None and (not isinstance(key, int) or not 1 <= key <= len(self.pins) or key == n):
                raise ValueError("%s: lock pin %d: its key must be another pin of the level, 1 to %d, got %r"
                                 % (self.name, n, len(self.pins), key))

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


def post(L, x, y, d=0.56):
    """A round top on a wall's upper end (a rod seen end on), so no ball stays on it; a wider
    one (d across) is a stop that fills the gap between two pins that hold the same balls."""
    L.walls.append({
        "name": "Post %d" % (len(L.walls) + 1), "position": [r2(x), r2(y), 0], "rotation": [90, 0, 0],
        "scale": [r2(d), WALL_D, r2(d)],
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
        elif kind == "lock":         # head x, head y, pull angle, key pin number
            hx, hy, a, key = args
            a = ang(a)
            knob = hx * m + 0.2 * math.cos(math.radians(a))
            assert abs(knob) <= KNOB_X + 1e-6, "%s: pin knob at x = %.2f is too near the side" % (L.name, knob)
            L.lock(hx * m, hy, a, key)
        elif kind == "bouncer":      # x, y[, throw angle, speed]
            args[0] *= m
            if len(args) > 2:
                args[2] = ang(args[2])
            L.bouncer(*args)
        elif kind == "breakable":    # x0, y0, x1, y1, hits
            L.breakable(args[0] * m, args[1], args[2] * m, args[3], args[4])
        elif kind == "conveyor":     # x0, y0, x1, y1[, speed]: carries towards (x1, y1)
            L.conveyor(args[0] * m, args[1], args[2] * m, args[3], *args[4:])
        elif kind == "wall":         # x0, y0, x1, y1
            L.wall(args[0] * m, args[1], args[2] * m, args[3])
        elif kind == "chute":        # cx, top, bottom, half_top[, half_bottom]
            args[0] *= m
            chute(L, *args)
        elif kind == "post":         # x, y[, diameter]
            post(L, args[0] * m, *args[1:])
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
