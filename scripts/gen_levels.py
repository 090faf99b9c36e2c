#!/usr/bin/env python3
"""Writes the level templates assets/Resources/Prefabs/Level/Level 1..30.json.

Levels are laid out here in world units (the camera frames about 14 x 25 around the
origin, floor top at y = -11.5) from a few building blocks: walls between two points,
pins by their head and pull direction, generators, bottles, blocks, dividers and holes.
Levels 11 to 30 reuse the layouts of 1 to 10 with their own colours.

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


def chute(L, cx, top, bottom, half_top, half_bottom=1.75):
    """A funnel that guides falling balls into a bottle mouth below it."""
    L.wall(cx - half_top, top, cx - half_bottom, bottom)
    L.wall(cx + half_top, top, cx + half_bottom, bottom)


def peak(L, x, y):
    """A pointed cap on a wall's upper end, so that no ball can come to rest on it."""
    L.walls.append({
        "name": "Cap %d" % (len(L.walls) + 1), "position": [r2(x), r2(y), 0], "rotation": [0, 0, 45],
        "scale": [0.45, 0.45, WALL_D],
        "components": [
            {"type": "MeshRenderer", "mesh": "Box", "material": "Model/mDivider", "color": "#DCE3EA"},
            {"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.1, "restitution": 0.1},
        ],
    })


PROBE = bool(os.environ.get("PROBE_TARGETS"))
BOWL_Y = -5.0  # bottle mouths; a bottle reaches 4.2 below, leaving room to sink


def level1(L):
    # One chamber, one pin, one bottle.
    frame(L)
    hopper(L, 0, 9.0, 3.5, 4.5, 1.7)
    p = L.pin(3.4, 3.2, 0)
    chute(L, 0, 0.5, -4.4, 3.2)
    L.gen(0, 8.0, 15)
    L.bowl(0, BOWL_Y, 12)
    L.hint_at(p)


def level2(L):
    # Two chambers, two pins, one bottle that needs both.
    frame(L)
    hopper(L, -3.5, 9.5, 4.2, 3.0)
    hopper(L, 3.5, 9.5, 4.2, 3.0)
    a = L.pin(-6.4, 3.9, 180)
    L.pin(6.4, 3.9, 0)
    chute(L, 0, 2.6, -4.4, EDGE)
    L.gen(-3.5, 8.5, 10)
    L.gen(3.5, 8.5, 10)
    L.bowl(0, BOWL_Y, 16)
    L.hint_at(a)


def level3(L):
    # The ramp pin leads the balls to the bottle; pulled first, it drops them on the floor.
    frame(L)
    hopper(L, -2.5, 11.0, 6.2, 3.5)
    gate = L.pin(0.8, 5.9, 0)
    L.pin(-5.6, 2.6, 158)  # ramp down to the right, pulled out up and left
    L.wall(-0.6, -0.4, 1.85, -4.4)  # the bottle's funnel; its top hides under the ramp's end
    L.wall(EDGE, 0.8, 5.35, -4.4)
    L.gen(-2.5, 10.0, 15)
    L.bowl(3.6, BOWL_Y, 12)
    L.hint_at(gate)


def level4(L):
    # A fake bottle under the chamber: the ramp pin must stay until the balls have passed.
    frame(L)
    hopper(L, 3.0, 11.5, 6.2, 3.3)
    gate = L.pin(-0.6, 5.9, 180)
    L.pin(6.0, 3.6, 25)              # ramp down to the left, pulled out up and right
    L.wall(0.8, 0.75, -2.4, -0.5)    # slide on to the real bottle
    L.wall(-EDGE, 0.6, -6.25, -4.4)  # real bottle's funnel
    L.wall(-1.5, -1.2, -2.75, -4.4)
    L.wall(EDGE, -0.4, 4.75, -4.4)   # fake bottle's funnel
    L.gen(3.0, 10.5, 16)
    L.bowl(-4.5, BOWL_Y, 13)
    L.bowl(3.0, BOWL_Y, 0)
    L.hint_at(gate)


def level5(L):
    # A multiply block triples the balls; the ramp pin below it tips them into a hole.
    frame(L)
    hopper(L, -3.0, 12.0, 8.2, 2.8)
    gate = L.pin(0.3, 7.9, 0)
    L.multiply(-3.0, 5.2, 3)
    trap = L.pin(-5.3, 2.6, 160)     # ramp down to the right into the hole
    L.hole(2.1, -0.8, w=3.6, depth=3.0)
    peak(L, 0.3, -0.8)
    peak(L, 3.9, -0.8)
    L.wall(-EDGE, 0.4, -4.75, -4.4)  # bottle funnel
    L.wall(0.3, -0.8, -1.25, -4.4)   # shares the hole's capped corner
    L.gen(-3.0, 11.0, 7, radius=1.2)
    L.bowl(-3.0, BOWL_Y, 22)
    L.hint_at(trap)


def level6(L):
    # Two ways down to one bottle: past a minus 10 or past a minus 3.
    frame(L)
    hopper(L, 0.0, 12.0, 8.2, 3.5)
    gate = L.pin(3.6, 7.9, 0)
    ramp = L.pin(3.0, 6.2, 20)       # ramp down to the left, pulled out up and right
    L.minus(-4.5, 1.0, 10)
    L.minus(0.0, 3.0, 3)
    chute(L, 0, 0.8, -4.4, EDGE)
    L.gen(0.0, 11.0, 20)
    L.bowl(0.0, BOWL_Y, 14)
    L.hint_at(ramp)


def level7(L):
    # Two big balls: the ramp takes them to the divider, which breaks them into small ones
    # over the bottle. Without the ramp they drop past the bottle to the floor.
    frame(L)
    hopper(L, -3.5, 12.3, 8.3, 3.2, 1.9)
    gate = L.pin(0.2, 8.0, 0)
    L.pin(-6.6, 6.3, 160)            # ramp down to the right, pulled out up and left
    L.wall(1.9, 6.8, 1.9, 4.3)       # stops the big balls above the divider
    L.divider(0.9, 2.5)
    L.wall(-1.4, 0.8, -0.25, -4.4)   # bottle funnel
    peak(L, -1.4, 0.8)
    L.wall(EDGE, 1.2, 3.25, -4.4)
    L.gen(-4.5, 11.0, 1, size=1.6, random_size=False, big=True, radius=0.3)
    L.gen(-2.5, 11.6, 1, size=1.6, random_size=False, big=True, radius=0.3)
    L.bowl(1.5, BOWL_Y, 24)
    L.hint_at(gate)


def level8(L):
    # Two bottles; the right chamber's balls need the ramp pin, or they drop into the hole.
    frame(L)
    hopper(L, -4.2, 12.0, 7.5, 2.6)
    hopper(L, 4.6, 12.0, 7.5, 2.4)
    a = L.pin(-6.6, 7.2, 180)
    L.pin(6.6, 7.2, 0)
    L.pin(6.6, 4.4, 14)              # ramp down to the left, pulled out up and right
    L.hole(5.1, -1.0, w=3.8, depth=2.6)  # its right wall hides in the side wall
    L.wall(3.2, 1.6, 3.2, -1.0)      # bottle B's right side, over the hole's left wall
    peak(L, 3.2, 1.6)
    L.wall(-EDGE, 0.4, -5.95, -4.4)  # bottle A funnel
    L.wall(-2.0, -0.6, -2.45, -4.4)
    peak(L, -2.0, -0.6)
    L.wall(-1.6, 2.8, -0.95, -4.4)   # bottle B funnel, tall on the left to stop the balls
    peak(L, -1.6, 2.8)
    L.gen(-4.2, 11.0, 12, radius=1.2)
    L.gen(4.6, 11.0, 14, radius=1.2)
    L.bowl(-4.2, BOWL_Y, 10)
    L.bowl(0.6, BOWL_Y, 11)
    L.hint_at(a)


def level9(L):
    # Left: a multiply block. Right: a minus block. The ramp pin would send the right
    # chamber's balls to the left bottle, so it goes first.
    frame(L)
    hopper(L, -3.5, 12.3, 9.0, 2.6)
    hopper(L, 3.5, 12.3, 9.0, 2.6)
    L.pin(-6.6, 8.7, 180)
    L.pin(6.6, 8.7, 0)
    ramp = L.pin(6.6, 7.6, 20)       # ramp down to the left, pulled out up and right
    L.wall(1.2, 5.4, -2.5, 4.3)      # slide on to the multiply block
    L.multiply(-3.5, 2.6, 3)
    L.minus(3.5, 1.5, 4)
    L.wall(-EDGE, 0.6, -5.25, -4.4)
    L.wall(0.0, 0.0, -1.75, -4.4)
    L.wall(0.0, 0.0, 1.75, -4.4)
    peak(L, 0.0, 0.0)
    L.wall(EDGE, 0.6, 5.25, -4.4)
    L.gen(-3.5, 11.5, 6, radius=1.0)
    L.gen(3.5, 11.5, 10, radius=1.0)
    L.bowl(-3.5, BOWL_Y, 18)
    L.bowl(3.5, BOWL_Y, 5)
    L.hint_at(ramp)


def level10(L):
    # Everything at once: a big ball for the divider, a multiply and a minus block, a hole
    # behind a ramp pin, two bottles and a fake one between them.
    frame(L)
    hopper(L, -4.2, 12.3, 9.5, 2.5, 1.9)
    hopper(L, 4.2, 12.3, 10.0, 2.4)
    L.pin(-1.0, 9.2, 0)
    L.pin(6.6, 9.7, 0)
    trap = L.pin(6.6, 5.6, 20)       # ramp down to the left into the hole
    L.divider(-4.2, 5.5)
    L.wall(-1.6, 8.6, -1.6, 1.0)     # keeps the divided balls on the left
    peak(L, -1.6, 8.6)
    L.wall(-1.6, 1.0, -2.75, -4.4)   # bottle A funnel
    L.wall(-EDGE, 2.0, -6.25, -4.4)
    L.multiply(4.2, 7.6, 3)
    L.minus(4.6, 1.2, 6)
    L.hole(-0.2, 2.8, w=2.8, depth=3.4)  # its left wall is the separator
    peak(L, 1.2, 2.8)
    L.wall(1.9, -0.5, 2.75, -4.4)    # bottle B funnel
    L.wall(EDGE, 0.5, 6.25, -4.4)
    L.gen(-4.2, 11.0, 1, size=1.7, random_size=False, big=True, radius=0.3)
    L.gen(4.2, 11.5, 6, radius=1.0)
    L.bowl(-4.5, BOWL_Y, 13)
    L.bowl(0.0, BOWL_Y, 0)
    L.bowl(4.5, BOWL_Y, 14)
    L.hint_at(trap)


LEVELS = {1: level1, 2: level2, 3: level3, 4: level4, 5: level5, 6: level6, 7: level7, 8: level8, 9: level9,
          10: level10}

COLOURS = [
    "#A589D6", "#6FA8DC", "#F6B26B", "#93C47D", "#E06666", "#76A5AF", "#FFD966", "#8E7CC3", "#C27BA0", "#6D9EEB",
    "#B4A7D6", "#9FC5E8", "#F9CB9C", "#B6D7A8", "#EA9999", "#A2C4C9", "#FFE599", "#D5A6BD", "#A4C2F4", "#B7B7E0",
    "#7EC8A9", "#E6B8AF", "#C9DAF8", "#F4CCCC", "#D9EAD3", "#FCE5CD", "#CFE2F3", "#D9D2E9", "#EAD1DC", "#FFF2CC",
]


def main():
    os.makedirs(OUT, exist_ok=True)
    base = sorted(LEVELS)
    for n in range(1, 31):
        layout = LEVELS.get(n) or LEVELS[base[(n - 1) % len(base)]]
        L = Layout("Level %d" % n, COLOURS[n - 1])
        layout(L)
        with open(os.path.join(OUT, "Level %d.json" % n), "w") as f:
            json.dump(L.build(), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
