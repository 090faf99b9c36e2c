#!/usr/bin/env python3
"""Writes the game's screen templates (assets/Resources/Prefabs/UI/*.json).

The screens are laid out on the 720x1280 reference canvas. Writing them from this script
keeps the look consistent (one palette, one button style) and the files reviewable. Run
from the repository root:

    python3 scripts/gen_ui.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Resources", "Prefabs", "UI")

# Palette
WHITE = "#FFFFFF"
INK = "#334062"          # dark blue-grey text and icons
INK_SOFT = "#6B7A99"
PANEL = "#FFFFFF"
PANEL_TOP = "#EEF3FF"
SHADE = "#00000040"
BACKDROP = "#101830B0"
GREEN, GREEN_LIP = "#3CCB6A", "#24994A"
BLUE, BLUE_LIP = "#3E8EF7", "#2A66C0"
ORANGE, ORANGE_LIP = "#FFB22E", "#D9851A"
GREY, GREY_LIP = "#B9C2D6", "#8E99B3"
GOLD = "#FFD23F"
RED = "#FF6B6B"
METER_BG = "#DCE4F5"
METER_FILL = "#FF9F2E"


def rect(anchor=(0.5, 0.5), pivot=None, pos=(0, 0), size=(100, 100), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(left=0, bottom=0, right=0, top=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(left - right) / 2, (bottom - top) / 2], "sizeDelta": [-(left + right), -(bottom + top)]}


def image(sprite="UI/White", color=WHITE, sliced=None, raycast=False, **extra):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}
    if sliced is not None:
        c["imageType"] = "Sliced"
        c["sliceScale"] = sliced
    c.update(extra)
    return c


def text(s, size, color=WHITE, align="MiddleCenter", outline=None, shadow=True, best_fit=True, **extra):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align, "bestFit": best_fit}
    if outline:
        c["outline"] = True
        c["outlineColor"] = outline[0]
        c["outlineWidth"] = outline[1]
    if shadow:
        c["shadow"] = True
        c["shadowColor"] = "#00000055"
        c["shadowOffset"] = [0, -max(2, size * 0.06)]
    c.update(extra)
    return c


def node(name, *components, children=None, active=True):
    n = {"name": name, "components": list(components)}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def sound(name, clip, volume=0.8):
    return node(name, {"type": "AudioSource", "clip": clip, "volume": volume})


def panel(name, r, color=PANEL, radius=0.5, shadow=True, children=None, raycast=True, extra=()):
    """A rounded panel with a soft shadow under it."""
    kids = []
    if shadow:
        kids.append(node("Shadow", stretch(-14, -22, -14, -6), image("UI/Shadow", "#00000066", sliced=radius * 1.2)))
    kids.append(node("Face", stretch(), image("UI/Rounded", color, sliced=radius, raycast=raycast)))
    return node(name, r, *extra, children=kids + (children or []))


def button(name, r, method, color, lip, label=None, icon=None, label_size=44, icon_size=None, radius=0.5,
           sound_path="Click", active=True, extra_children=None, ink=WHITE, interactable=True):
    """A chunky button: a darker lip under a coloured face, a gloss, an icon and/or a label."""
    w, h = r["sizeDelta"]
    kids = [
        node("Shadow", stretch(-10, -20, -10, -2), image("UI/Shadow", "#00000055", sliced=radius * 1.2)),
        node("Lip", stretch(0, -8, 0, 8), image("UI/Rounded", lip, sliced=radius)),
        node("Face", stretch(), image("UI/Rounded", color, sliced=radius)),
        node("Gloss", stretch(6, h * 0.45, 6, 5), image("UI/Gloss", "#FFFFFF55", sliced=radius * 0.8)),
    ]
    content_left = 0
    if icon:
        s = icon_size or min(w, h) * 0.6
        if label:
            kids.append(node("Icon", rect((0, 0.5), (0.5, 0.5), (h * 0.55, 2), (s, s)), image(icon, ink, preserveAspect=True)))
            content_left = h * 0.9
        else:
            kids.append(node("Icon", rect((0.5, 0.5), None, (0, 2), (s, s)), image(icon, ink, preserveAspect=True)))
    if label is not None:
        kids.append(node("Text", stretch(content_left + 16, 8, 16, 8),
                         text(label, label_size, ink, outline=("#00000030", 2.5) if ink == WHITE else None,
                              shadow=ink == WHITE)))
    kids += extra_children or []
    b = {"type": "Button", "onClick": [method] if method else [], "clickSound": sound_path}
    if not interactable:
        b["interactable"] = False
    return node(name, r, image("UI/White", "#00000000", raycast=True), b, children=kids, active=active)


def fix_button_refs(tree, path=""):
    """Buttons name their face as the look target and their click sound by path from the root."""
    here = path + ("/" if path else "") + tree["name"] if path is not None else tree["name"]
    for c in tree.get("components", []):
        if c.get("type") == "Button":
            c["targetGraphic"] = strip_root(here) + "/Face"
            if c.get("clickSound"):
                c["clickSound"] = "Sounds/" + c["clickSound"]
            else:
                c.pop("clickSound", None)
    for k in tree.get("children", []):
        fix_button_refs(k, here)


def strip_root(path):
    parts = path.split("/")
    return "/".join(parts[1:])


def sounds_node():
    return node("Sounds", rect(size=(10, 10)), children=[
        sound("Click", "Sounds/UiClick", 0.7),
        sound("CoinTick", "Sounds/CoinTick", 0.5),
        sound("Clear", "Sounds/LevelClear", 0.9),
        sound("Fail", "Sounds/LevelFail", 0.9),
    ])


def dumps(value, indent=0):
    """JSON with one node per line group and short lists kept on one line."""
    pad = " " * indent
    if isinstance(value, dict):
        if all(not isinstance(v, (dict, list)) or (isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v))
               for v in value.values()):
            return "{ " + ", ".join(json.dumps(k) + ": " + json.dumps(v) for k, v in value.items()) + " }"
        items = [pad + " " + json.dumps(k) + ": " + dumps(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(x, (dict, list)) for x in value):
            return json.dumps(value)
        return "[\n" + ",\n".join(pad + " " + dumps(x, indent + 1) for x in value) + "\n" + pad + "]"
    return json.dumps(value)


def write(name, tree):
    fix_button_refs(tree, "")
    path = os.path.join(OUT, name + ".json")
    with open(path, "w") as f:
        f.write(dumps(tree) + "\n")
    print("wrote", os.path.relpath(path, ROOT))


# ---------------------------------------------------------------------------- HUD

def hud():
    top = 24
    return node("Hud(Level)", stretch(), {"type": "HudLevel"}, children=[
        button("Button (reset)", rect((0, 1), (0, 1), (20, -top), (104, 104)), "OnReset", WHITE, "#C5CFE3",
               icon="UI/Icon/Restart", icon_size=64, radius=0.6, ink=INK),
        button("Button (setting)", rect((1, 1), (1, 1), (-20, -top), (104, 104)), "OnPause", WHITE, "#C5CFE3",
               icon="UI/Icon/Settings", icon_size=64, radius=0.6, ink=INK),
        button("Button (shop)", rect((1, 1), (1, 1), (-20, -top - 128), (104, 104)), "OnAppearance", ORANGE, ORANGE_LIP,
               icon="UI/Icon/Shop", icon_size=60, radius=0.6),
        panel("Level Badge", rect((0.5, 1), (0.5, 1), (0, -top - 4), (230, 96)), color="#FFFFFFE8", radius=0.42,
              raycast=False, children=[
                  node("Caption", rect((0.5, 1), (0.5, 1), (0, -6), (200, 30)), text("LEVEL", 26, INK_SOFT, shadow=False)),
              ]),
        node("Text (SingleLv)", rect((0.5, 1), (0.5, 1), (0, -top - 36), (200, 58)), text("1", 54, INK, shadow=False)),
        panel("Coin Counter", rect((0, 1), (0, 1), (20, -top - 136), (210, 72)), color="#FFFFFFE8", radius=0.36,
              raycast=False, children=[
                  node("Coin", rect((0, 0.5), (0.5, 0.5), (36, 2), (58, 58)), image("UI/Coin")),
                  node("Text (Gold)", stretch(72, 6, 16, 6), text("0", 40, INK, align="MiddleRight", shadow=False)),
              ]),
        # "Coin": each coin that flies into the counter lands with it.
        node("Sounds", rect(size=(10, 10)), children=[sound("Click", "Sounds/UiClick", 0.7),
                                                      sound("Coin", "Sounds/CoinTick", 0.6)]),
    ])


# ------------------------------------------------------------------ end-of-level screens

def gift_meter():
    """The gift meter: a gift icon beside a rounded bar with its percentage on it."""
    bar = node("Slider", rect((0, 0.5), (0, 0.5), (96, 0), (390, 54)), image("UI/Rounded", METER_BG, sliced=0.45),
               {"type": "Slider", "interactable": False, "fillRect": "Panel/GiftBox/Slider/Fill Area/Fill", "value": 0},
               children=[
                   node("Fill Area", stretch(6, 6, 6, 6), children=[
                       node("Fill", stretch(), image("UI/Rounded", METER_FILL, sliced=0.38), children=[
                           node("Gloss", stretch(4, 18, 4, 3), image("UI/Gloss", "#FFFFFF60", sliced=0.3))])]),
                   node("Text", stretch(), text("0%", 34, WHITE, outline=("#7A4A00A0", 3.5), shadow=False)),
               ])
    box = node("GiftBox", rect((0.5, 1), (0.5, 1), (0, -250), (500, 100)), children=[
        node("Icon", rect((0, 0.5), (0, 0.5), (0, 4), (84, 84)), image("UI/Icon/Gift", METER_FILL, preserveAspect=True)),
        bar,
    ])
    full = node("GiftBox (full)", rect((0.5, 1), (0.5, 1), (0, -250), (500, 100)), children=[
        node("Icon", rect((0, 0.5), (0, 0.5), (10, 4), (80, 80)), image("UI/Icon/Gift", METER_FILL, preserveAspect=True)),
        node("Text", stretch(100, 0, 0, 0), text("All gifts collected!", 36, INK_SOFT, shadow=False, align="MiddleLeft")),
    ], active=False)
    return box, full


def get_coin(start):
    return node("GetCoin", rect((0.5, 1), (0.5, 1), (0, -420), (360, 120)),
                {"type": "Animation", "states": [{"name": "DoubleCoin", "duration": 0.45, "keys": [
                    {"t": 0}, {"t": 0.12, "scale": [1.3, 1.3, 1]}, {"t": 0.24, "scale": [0.94, 0.94, 1]},
                    {"t": 0.36, "scale": [1.04, 1.04, 1]}, {"t": 0.45}]}]},
                children=[
                    node("Plate", stretch(), image("UI/Rounded", "#FFF4D6", sliced=0.55)),
                    node("Coin", rect((0, 0.5), (0.5, 0.5), (62, 0), (92, 92)), image("UI/Coin")),
                    node("Text", stretch(116, 6, 24, 6), text(start, 64, "#E08A00", outline=("#FFFFFF", 3), shadow=False)),
                ])


def banner(colour, lip):
    """The title ribbon over the panel's top edge, holding "LEVEL n"."""
    return node("Banner", rect((0.5, 1), (0.5, 0.5), (0, 0), (470, 120)), children=[
        node("Shadow", stretch(-12, -22, -12, -4), image("UI/Shadow", "#00000060", sliced=0.6)),
        node("Lip", stretch(0, -9, 0, 9), image("UI/Rounded", lip, sliced=0.5)),
        node("Face", stretch(), image("UI/Rounded", colour, sliced=0.5)),
        node("Gloss", stretch(8, 56, 8, 6), image("UI/Gloss", "#FFFFFF50", sliced=0.4)),
        node("Text (Title)", stretch(20, 8, 20, 8), text("LEVEL 1", 64, WHITE, outline=("#00000038", 3.5))),
    ])


def popup(name, component, title_colour, title_lip, subtitle, subtitle_colour, middle, buttons, extra_root=None):
    panel_kids = [banner(title_colour, title_lip),
                  node("Subtitle", rect((0.5, 1), (0.5, 1), (0, -92), (520, 90)),
                       text(subtitle, 62, subtitle_colour, outline=("#FFFFFF", 2), shadow=False))]
    panel_kids += middle + buttons
    root_kids = [node("Backdrop", stretch(), image("UI/White", BACKDROP, raycast=True))]
    root_kids += extra_root or []
    root_kids.append(panel("Panel", rect((0.5, 0.5), None, (0, -10), (600, 860)), raycast=True, radius=0.9,
                           children=panel_kids))
    root_kids.append(sounds_node())
    return node(name, stretch(), component, {"type": "EndOfLevelScreen"}, children=root_kids)


def level_clear():
    box, full = gift_meter()
    bottom = lambda y, w, h: rect((0.5, 0), (0.5, 0), (0, y), (w, h))
    buttons = [
        button("Button (double)", bottom(170, 500, 116), "OnDouble", ORANGE, ORANGE_LIP, label="Get x2 Coins",
               icon="UI/Icon/Video", label_size=46, icon_size=70, radius=0.6, active=False),
        button("Button (no video)", bottom(170, 500, 116), None, GREY, GREY_LIP, label="Video not ready",
               icon="UI/Icon/Video", label_size=40, icon_size=64, radius=0.6, active=False, interactable=False,
               sound_path=None),
        button("Button (next)", bottom(44, 400, 112), "OnGoNext", GREEN, GREEN_LIP, label="CONTINUE",
               icon="UI/Icon/Next", label_size=48, icon_size=54, radius=0.6, active=False),
    ]
    stars = node("Stars", rect((0.5, 1), (0.5, 1), (0, -168), (300, 70)), children=[
        node("Star 1", rect((0, 0.5), (0.5, 0.5), (40, -6), (62, 62)), image("UI/Icon/Star", GOLD)),
        node("Star 2", rect((0.5, 0.5), None, (0, 6), (78, 78)), image("UI/Icon/Star", GOLD)),
        node("Star 3", rect((1, 0.5), (0.5, 0.5), (-40, -6), (62, 62)), image("UI/Icon/Star", GOLD)),
    ])
    burst = node("Burst", rect((0.5, 0.5), None, (0, 400), (900, 900)), image("UI/Burst", "#FFE9A060"))
    tree = popup("Level Clear", {"type": "UILevelClear", "goButtons": [
        "Panel/Button (double)", "Panel/Button (no video)", "Panel/Button (next)"]},
        GREEN, GREEN_LIP, "COMPLETE!", "#2BAE5A", [stars, box, full, get_coin("+0")], buttons, extra_root=[burst])
    return tree


def level_fail():
    box, full = gift_meter()
    buttons = [
        button("Button (retry)", rect((0.5, 0), (0.5, 0), (0, 90), (440, 124)), "OnReset", BLUE, BLUE_LIP,
               label="TRY AGAIN", icon="UI/Icon/Restart", label_size=50, icon_size=66, radius=0.6),
    ]
    face = node("Sad", rect((0.5, 1), (0.5, 1), (0, -168), (84, 84)), image("UI/Icon/Close", "#FF8A8A", preserveAspect=True))
    return popup("Level Fail", {"type": "UILevelFail"}, RED, "#D14B4B", "FAILED", "#E05555",
                 [face, box, full, get_coin("+0")], buttons)


# ---------------------------------------------------------------------------- hint
def hint():
    """A small bar above the bottom edge: a free hint (after an interstitial) and a skip
    paid by a video. It has no backdrop, so the pins stay pressable around it."""
    at = lambda x: rect((0.5, 0), (0.5, 0), (x, 60), (300, 112))
    buttons = [
        button("Button (hint)", at(-165), None, BLUE, BLUE_LIP, label="HINT", icon="UI/Icon/Hand",
               label_size=48, icon_size=70, radius=0.6),
        button("Button (skip)", at(165), None, ORANGE, ORANGE_LIP, label="SKIP", icon="UI/Icon/Video",
               label_size=48, icon_size=66, radius=0.6),
        button("Button (skip) not ready", at(165), None, GREY, GREY_LIP, label="SKIP", icon="UI/Icon/Video",
               label_size=48, icon_size=66, radius=0.6, active=False, interactable=False, sound_path=None),
    ]
    return node("Hint", stretch(), {"type": "UIHint"}, children=buttons + [
        node("Sounds", rect(size=(10, 10)), children=[sound("Click", "Sounds/UiClick", 0.7)])])


def hand_pointing(side):
    """The pointing hand: its fingertip sits on the node's origin and the hand trails off to
    the lower `side`. "Hand" bobs towards the tip (HandPointing animates it)."""
    # The icon's finger points up-left (a hand from the lower right); mirrored for the left.
    hand = node("Hand", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (1, 1)), children=[
        node("Shadow", rect((0.5, 0.5), (0.5, 0.5), (64, -72), (150, 150)), image("UI/Icon/Hand", "#00000040", preserveAspect=True)),
        node("Image", rect((0.5, 0.5), (0.5, 0.5), (58, -58), (150, 150)), image("UI/Icon/Hand", WHITE, preserveAspect=True)),
    ])
    if side == "Left":
        hand["scale"] = [-1, 1, 1]
    ring = node("Ring", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (70, 70)), image("UI/Circle", "#FFFFFF70"))
    return node("HandPointing (%s)" % side, rect((0.5, 0.5), (0.5, 0.5), (0, 0), (10, 10)),
                {"type": "HandPointing"}, children=[ring, hand])


def guide():
    """The first-time guide: a hand that drags a pin along a dotted trail, and one line under
    the HUD. The code puts "Pointer" and the trail's dots over world points; nothing here
    takes the pointer, so the pin under the hand is pressed as usual."""
    dots = [node("Dot %d" % i, rect((0.5, 0.5), (0.5, 0.5), (0, 0), (14, 14)), image("UI/Circle", "#FFFFFF99"))
            for i in range(1, 6)]
    # The icon's finger points up-left (a hand from the lower right); mirrored for a pull to the left.
    hand = node("Hand", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (1, 1)), children=[
        node("Shadow", rect((0.5, 0.5), (0.5, 0.5), (64, -72), (150, 150)), image("UI/Icon/Hand", "#00000040", preserveAspect=True)),
        node("Image", rect((0.5, 0.5), (0.5, 0.5), (58, -58), (150, 150)), image("UI/Icon/Hand", WHITE, preserveAspect=True)),
    ])
    pointer = node("Pointer", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (10, 10)), {"type": "CanvasGroup", "alpha": 0,
                                                                             "blocksRaycasts": False}, children=[
        node("Ring", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (54, 54)), image("UI/Circle", "#FFFFFF70"), active=False),
        hand,
    ])
    caption = panel("Caption", rect((0.5, 1), (0.5, 1), (0, -284), (470, 80)), color="#FFFFFFE8", radius=0.45,
                    raycast=False, children=[
                        node("Text", stretch(24, 6, 24, 6), text("Drag the pin!", 46, INK, shadow=False))])
    return node("Guide", stretch(), {"type": "UIGuide"}, children=[
        node("Trail", stretch(), children=dots),
        node("Safe", stretch(), {"type": "SafeArea"}, children=[caption]),
        pointer,
    ])


# ---------------------------------------------------------------------------- gift box
GIFT_FRONT = "#FF8A3D"   # the box's lit front
GIFT_SIDE = "#C95418"    # its shaded lower edge
GIFT_LID = "#FF9F4D"
GIFT_RIBBON = "#FFD23F"
GIFT_RIBBON_SHADE = "#E3A300"


def gift_lid_parts():
    """The lid with its ribbon and bow, lit from above (it flies off when the box opens)."""
    return [
        node("Lip", stretch(0, -8, 0, 8), image("UI/Rounded", GIFT_SIDE, sliced=0.35)),
        node("Face", stretch(), image("UI/Rounded", GIFT_LID, sliced=0.35)),
        node("Ribbon", rect((0.5, 0.5), None, (0, -4), (46, 74)), image("UI/White", GIFT_RIBBON)),
        node("Gloss", stretch(10, 30, 10, 6), image("UI/Gloss", "#FFFFFF60", sliced=0.3)),
        node("Bow L", rect((0.5, 1), (0.5, 0.5), (-36, 22), (76, 56)), image("UI/Circle", GIFT_RIBBON_SHADE)),
        node("Bow R", rect((0.5, 1), (0.5, 0.5), (36, 22), (76, 56)), image("UI/Circle", GIFT_RIBBON_SHADE)),
        node("Bow L Light", rect((0.5, 1), (0.5, 0.5), (-38, 26), (54, 36)), image("UI/Circle", GIFT_RIBBON)),
        node("Bow R Light", rect((0.5, 1), (0.5, 0.5), (38, 26), (54, 36)), image("UI/Circle", GIFT_RIBBON)),
        node("Knot", rect((0.5, 1), (0.5, 0.5), (0, 14), (40, 40)), image("UI/Circle", GIFT_RIBBON)),
    ]


def gift_box_parts():
    """A wrapped gift box built from the interface's own shapes: a shaded body with a
    ribbon, a lid with a bow on top, lit from above with a soft shadow under it."""
    body = node("Body", rect((0.5, 0.5), None, (0, -38), (220, 170)), {"type": "CanvasGroup", "alpha": 1,
                                                                       "blocksRaycasts": False}, children=[
        node("Shadow", stretch(-16, -30, -16, -4), image("UI/Shadow", "#00000055", sliced=0.4)),
        node("Side", stretch(), image("UI/Rounded", GIFT_SIDE, sliced=0.3)),
        node("Front", stretch(0, 14, 0, 0), image("UI/Rounded", GIFT_FRONT, sliced=0.3)),
        node("Shade", stretch(150, 14, 0, 0), image("UI/Rounded", "#00000022", sliced=0.3)),
        node("Ribbon", rect((0.5, 0.5), None, (0, 0), (46, 170)), image("UI/White", GIFT_RIBBON)),
        node("Ribbon Shade", rect((0.5, 0.5), None, (18, 0), (10, 170)), image("UI/White", GIFT_RIBBON_SHADE)),
        node("Light", stretch(12, 90, 80, 10), image("UI/Gloss", "#FFFFFF45", sliced=0.3)),
    ])
    lid = node("Lid", rect((0.5, 0.5), None, (0, 66), (258, 70)), {"type": "CanvasGroup", "alpha": 1,
                                                                  "blocksRaycasts": False},
               children=gift_lid_parts())
    return [body, lid]


def gift_box_filled():
    bottom = lambda y, w, h: rect((0.5, 0), (0.5, 0), (0, y), (w, h))
    buttons = [
        button("Button (open)", bottom(170, 500, 116), "OnGetReward", ORANGE, ORANGE_LIP, label="OPEN",
               icon="UI/Icon/Video", label_size=50, icon_size=70, radius=0.6, active=False),
        button("Button (no video)", bottom(170, 500, 116), None, GREY, GREY_LIP, label="Video not ready",
               icon="UI/Icon/Video", label_size=40, icon_size=64, radius=0.6, active=False, interactable=False,
               sound_path=None),
        button("Button (continue)", bottom(44, 400, 100), "OnContinue", GREY, GREY_LIP, label="NO, THANKS",
               label_size=40, radius=0.6, active=False),
    ]
    box = node("Box", rect((0.5, 1), (0.5, 1), (0, -150), (300, 300)), children=[
        node("Glow", rect((0.5, 0.5), None, (0, 0), (520, 520)), image("UI/Burst", "#FFE9A080")),
        node("Icon", stretch(), children=gift_box_parts()),
    ])
    kids = [banner(ORANGE, ORANGE_LIP), box,
            node("Subtitle", rect((0.5, 1), (0.5, 1), (0, -470), (520, 80)),
                 text("Your gift box is full!", 44, INK, shadow=False))] + buttons
    kids[0]["children"][-1]["components"][-1]["text"] = "GIFT BOX"
    return node("GiftBoxFilled", stretch(), {"type": "GiftBoxFilled", "goButtons": [
        "Panel/Button (open)", "Panel/Button (no video)", "Panel/Button (continue)"]}, children=[
        node("Backdrop", stretch(), image("UI/White", BACKDROP, raycast=True)),
        panel("Panel", rect((0.5, 0.5), None, (0, -10), (600, 860)), raycast=True, radius=0.9, children=kids),
        sounds_node(),
    ])


def gift_box_open():
    # "Animation" holds one glow per kind of gift, behind the won skin's picture.
    glow = lambda name, color: node(name, rect((0.5, 0.5), None, (0, 0), (560, 560)), image("UI/Burst", color))
    kids = [banner(GREEN, GREEN_LIP),
            node("Animation", rect((0.5, 1), (0.5, 0.5), (0, -310), (300, 300)), children=[
                glow("Image (Ball)", "#9FD0FFB0"),
                glow("Image (Stick)", "#FFE9A0C0"),
            ]),
            node("Image (unlockItem)", rect((0.5, 1), (0.5, 0.5), (0, -310), (320, 320)),
                 image("Atlas/InGame/ShopItem/Balls/Ball-1", WHITE, preserveAspect=True)),
            # The shut box that shakes and bursts open when the gift is shown.
            node("Reveal", rect((0.5, 1), (0.5, 0.5), (0, -310), (300, 300)), children=[
                node("Glow", rect((0.5, 0.5), None, (0, 0), (460, 460)), image("UI/Burst", "#FFE9A090")),
            ] + gift_box_parts(), active=False),
            node("Text (item)", rect((0.5, 1), (0.5, 1), (0, -510), (520, 80)), text("NEW Ball #1", 48, INK, shadow=False)),
            node("Hint", rect((0.5, 1), (0.5, 1), (0, -580), (520, 60)),
                 text("Wear it from the shop", 34, INK_SOFT, shadow=False)),
            button("Button (next)", rect((0.5, 0), (0.5, 0), (0, 44), (400, 112)), "OnNextLv", GREEN, GREEN_LIP,
                   label="CONTINUE", icon="UI/Icon/Next", label_size=48, icon_size=54, radius=0.6)]
    kids[0]["children"][-1]["components"][-1]["text"] = "NEW SKIN!"
    sounds = sounds_node()
    sounds["children"].append(sound("Fanfare", "Sounds/GiftFanfare", 0.9))
    return node("GiftBoxOpen", stretch(), {"type": "GiftBoxOpen"}, children=[
        node("Backdrop", stretch(), image("UI/White", BACKDROP, raycast=True)),
        panel("Panel", rect((0.5, 0.5), None, (0, -10), (600, 860)), raycast=True, radius=0.9, children=kids),
        # Over everything: the white flash of the opening and its confetti.
        node("Flash", stretch(), image("UI/White", "#FFFFFF00")),
        node("Confetti", stretch(), {"type": "GiftConfetti"}),
        sounds,
    ])


# ---------------------------------------------------------------------------- shop
PURPLE, PURPLE_LIP = "#8A5CF6", "#6A3FD0"
SHOP_COLUMNS, SHOP_CELLS = 3, 12  # the default skin, the gift skins, then locked "soon" cells


def shop_cell(i, group_path, kind):
    """One cell: its face (the toggle's look), the available look with the chosen frame and
    badge, the picture with the caption a locked cell shows (how to win it), the padlock, and
    the empty slot of a cell with no skin behind it yet ("Coming soon")."""
    check = node("Checkmark", stretch(-6, -6, -6, -6), children=[
        node("Frame", stretch(), image("UI/Ring", GREEN, sliced=0.5)),
        node("Badge", rect((1, 1), (0.5, 0.5), (-20, -20), (46, 46)), image("UI/Circle", GREEN), children=[
            node("Icon", rect((0.5, 0.5), None, (0, 0), (32, 32)), image("UI/Icon/Check", WHITE, preserveAspect=True))]),
    ], active=False)
    soon = node("Image (Soon)", stretch(), image("UI/Rounded", "#F6F8FD", sliced=0.5), children=[
        node("Frame", stretch(), image("UI/Ring", "#D3DAEA", sliced=0.5)),
        node("Text", stretch(14, 14, 14, 14), text("Coming soon", 30, "#98A3BD", shadow=False, wrap=True,
                                                   lineSpacing=0.95)),
    ], active=False)
    return node("Cell %d" % i, rect(size=(160, 160)), image("UI/Rounded", "#E3E8F5", sliced=0.5, raycast=True),
                {"type": "Toggle", "isOn": False, "group": group_path, "onValueChanged": []},
                {"type": "ShopNode"},
                children=[
                    node("Image (Release)", stretch(), image("UI/Rounded", WHITE, sliced=0.5), children=[
                        check,
                        # The skin's name from the name table, under its picture.
                        node("Name", rect((0.5, 0), (0.5, 0), (0, 4), (150, 28)),
                             text("Rainbow", 22, INK_SOFT, shadow=False))]),
                    node("Image (item)", rect((0.5, 0.5), None, (0, 6), (116, 116)),
                         image("Atlas/InGame/ShopItem/%ss/%s-0" % (kind, kind), WHITE, preserveAspect=True), children=[
                             node("Text", rect((0.5, 0), (0.5, 0.5), (0, -3), (150, 54)),
                                  image("UI/Rounded", "#FFFFFFD0", sliced=0.35), active=False, children=[
                                      node("Label", stretch(4, 2, 4, 2),
                                           text("Win it from a gift box", 23, INK, shadow=False, wrap=True,
                                                lineSpacing=0.92))])]),
                    node("Image (Lock)", rect((0.5, 0.5), None, (0, 22), (58, 58)),
                         image("UI/Icon/Lock", "#5E5A7A", preserveAspect=True), active=False),
                    soon,
                ])


def shop_scroll(kind):
    name = "Scroll View (%s)" % kind
    content_path = "Panel/%s/Viewport/Content" % name
    cells = [shop_cell(i, content_path, kind) for i in range(SHOP_CELLS)]
    return node(name, stretch(30, 165, 30, 250), image("UI/Rounded", "#F1F4FB", sliced=0.4, raycast=True),
                {"type": "ScrollRect", "content": content_path, "viewport": "Panel/%s/Viewport" % name,
                 "horizontal": False, "vertical": True},
                children=[
                    node("Viewport", stretch(6, 6, 6, 6), {"type": "RectMask"}, children=[
                        node("Content", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                         "pivot": [0.5, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 100]},
                             {"type": "GridLayoutGroup", "cellSize": [160, 160], "spacing": [16, 16],
                              "columns": SHOP_COLUMNS, "childAlignment": "UpperCenter", "padding": [0, 0, 14, 14],
                              "fitContent": True},
                             {"type": "ToggleGroup", "allowSwitchOff": False},
                             children=cells)]),
                ])


def shop_tab(name, label, x, on):
    path = "Panel/Toggles/" + name
    return node(name, rect((0.5, 0.5), None, (x, 0), (268, 92)), image("UI/White", "#00000000", raycast=True),
                {"type": "Toggle", "isOn": on, "group": "Panel/Toggles", "checkmark": path + "/On",
                 "onValueChanged": [], "targetGraphic": path + "/Off"},
                children=[
                    node("Off", stretch(), image("UI/Rounded", "#ECE6FA", sliced=0.5)),
                    node("On", stretch(), image("UI/Rounded", PURPLE, sliced=0.5), children=[
                        node("Lip", stretch(0, -6, 0, 6), image("UI/Rounded", PURPLE_LIP, sliced=0.5)),
                        node("Face", stretch(), image("UI/Rounded", PURPLE, sliced=0.5)),
                        node("Gloss", stretch(6, 46, 6, 5), image("UI/Gloss", "#FFFFFF40", sliced=0.4))]),
                    node("Text", stretch(12, 6, 12, 6), text(label, 42, WHITE, shadow=False)),
                ])


def store():
    kids = [
        banner(PURPLE, PURPLE_LIP),
        node("MyCoin", rect((0.5, 1), (0.5, 1), (0, -86), (240, 64)), children=[
            node("Face", stretch(), image("UI/Rounded", "#FFF4D6", sliced=0.45)),
            node("Coin", rect((0, 0.5), (0.5, 0.5), (34, 0), (50, 50)), image("UI/Coin")),
            node("Text", stretch(64, 4, 18, 4), text("0", 38, "#C77A00", align="MiddleRight", shadow=False)),
        ]),
        node("Toggles", rect((0.5, 1), (0.5, 0.5), (0, -200), (560, 92)), {"type": "ToggleGroup", "allowSwitchOff": False},
             children=[shop_tab("Ball", "BALLS", -142, True), shop_tab("Stick", "STICKS", 142, False)]),
        shop_scroll("Ball"),
        shop_scroll("Stick"),
        button("Button (done)", rect((0.5, 0), (0.5, 0), (0, 40), (400, 110)), "OnClose", GREEN, GREEN_LIP,
               label="DONE", icon="UI/Icon/Check", label_size=48, icon_size=56, radius=0.6),
        button("Button (close)", rect((1, 1), (0.5, 0.5), (-18, -18), (96, 96)), "OnClose", RED, "#D14B4B",
               icon="UI/Icon/Close", icon_size=50, radius=0.9),
    ]
    kids[0]["children"][-1]["components"][-1]["text"] = "SHOP"
    return node("Store", stretch(), {"type": "Shop"}, children=[
        node("Backdrop", stretch(), image("UI/White", BACKDROP, raycast=True)),
        panel("Panel", rect((0.5, 0.5), None, (0, -40), (640, 1000)), raycast=True, radius=0.9, children=kids),
        node("Sounds", rect(size=(10, 10)), children=[sound("Click", "Sounds/UiClick", 0.7)]),
    ])


# ---------------------------------------------------------------------------- settings
def switch(path):
    """An on/off switch: a grey track with its knob on the left, covered when on by a green
    track with the knob on the right (the toggle's checkmark)."""
    knob = lambda x: node("Knob", rect((x, 0.5), (0.5, 0.5), (0, 2), (62, 62)), image("UI/Circle", WHITE))
    return node("Switch", rect((1, 0.5), (1, 0.5), (-30, 0), (130, 72)), image("UI/White", "#00000000", raycast=True),
                {"type": "Toggle", "isOn": True, "checkmark": path + "/Switch/On", "onValueChanged": [],
                 "targetGraphic": path + "/Switch/Off"},
                children=[
                    node("Off", stretch(), image("UI/Rounded", GREY, sliced=0.5), children=[knob(0.27)]),
                    node("On", stretch(), image("UI/Rounded", GREEN, sliced=0.5), children=[knob(0.73)]),
                ])


def muted_mark():
    """Stands in for the speaker icon while the sound is off: the speaker without its waves
    (the icon clipped before them) and a red cross where they were."""
    return node("Muted", stretch(), children=[
        node("Speaker", rect((0, 0.5), (0, 0.5), (0, 0), (36, 64)), {"type": "RectMask"}, children=[
            node("Image", rect((0, 0.5), (0, 0.5), (0, 0), (64, 64)), image("UI/Icon/Sound", INK, preserveAspect=True)),
        ]),
        node("Cross", rect((0, 0.5), (0.5, 0.5), (50, 0), (34, 34)), image("UI/Icon/Close", RED, preserveAspect=True)),
    ], active=False)


def setting_row(name, label, icon, y, icon_children=None):
    return node(name, rect((0.5, 1), (0.5, 0.5), (0, y), (500, 110)), children=[
        node("Face", stretch(), image("UI/Rounded", PANEL_TOP, sliced=0.5)),
        node("Icon", rect((0, 0.5), (0.5, 0.5), (60, 0), (64, 64)), image(icon, INK, preserveAspect=True),
             children=icon_children),
        node("Text", rect((0, 0.5), (0, 0.5), (110, 0), (220, 80)), text(label, 44, INK, align="MiddleLeft", shadow=False)),
        switch("Panel/" + name),
    ])


def setting():
    bottom = lambda y, w, h: rect((0.5, 0), (0.5, 0), (0, y), (w, h))
    kids = [
        banner(BLUE, BLUE_LIP),
        setting_row("Sound", "SOUND", "UI/Icon/Sound", -150, icon_children=[muted_mark()]),
        setting_row("Haptics", "VIBRATION", "UI/Icon/Haptics", -280),
        node("Question", rect((0.5, 1), (0.5, 1), (0, -350), (500, 70)),
             text("Enjoying the game?", 40, INK_SOFT, shadow=False)),
        button("Button (rate)", bottom(150, 440, 112), "OnRate", GREEN, GREEN_LIP, label="RATE US",
               icon="UI/Icon/Star", label_size=48, icon_size=62, radius=0.6),
        button("Button (later)", bottom(40, 300, 84), "OnSetReviewDay", GREY, GREY_LIP, label="LATER",
               label_size=38, radius=0.6),
        button("Button (close)", rect((1, 1), (0.5, 0.5), (-18, -18), (96, 96)), "OnClose", RED, "#D14B4B",
               icon="UI/Icon/Close", icon_size=50, radius=0.9),
    ]
    kids[0]["children"][-1]["components"][-1]["text"] = "SETTINGS"
    return node("Setting", stretch(), {"type": "UISetting"}, children=[
        node("Backdrop", stretch(), image("UI/White", BACKDROP, raycast=True)),
        panel("Panel", rect((0.5, 0.5), None, (0, -10), (600, 700)), raycast=True, radius=0.9, children=kids),
        node("Sounds", rect(size=(10, 10)), children=[sound("Click", "Sounds/UiClick", 0.7)]),
    ])


if __name__ == "__main__":
    write("Hud(Level)", hud())
    write("Level Clear", level_clear())
    write("Level Fail", level_fail())
    write("Hint", hint())
    write("HandPointing (Left)", hand_pointing("Left"))
    write("HandPointing (Right)", hand_pointing("Right"))
    write("Setting", setting())
    write("GiftBoxFilled", gift_box_filled())
    write("GiftBoxOpen", gift_box_open())
    write("Store", store())
    write("Guide", guide())
