#!/usr/bin/env python3
"""Writes the page templates of the dialog pages (and the main menu's stand-in page) from the style
file assets/UI/Style/Style.json, so every colour, font size and spacing comes from one palette and
one type scale. Usage: templates.py [--check] [ASSETS_FOLDER]; --check compares instead of writing
and fails when a committed template differs from what the style gives."""

import json
import pathlib
import sys

ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"


class Style:
    def __init__(self, data):
        self.palette = data["palette"]
        self.type = data["type"]
        self.space = data["space"]
        self.shape = data["shape"]

    def colour(self, name):
        return self.palette[name]


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), size=(100, 100), position=(0, 0)):
    anchor_max = anchor_max or anchor_min
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(position)}


def stretch(inset=(0, 0, 0, 0)):
    """Fills the parent; inset is left, bottom, right, top."""
    left, bottom, right, top = inset
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [-(left + right), -(bottom + top)],
            "anchoredPosition": [(left - right) / 2, (bottom - top) / 2]}


def image(colour, sprite=None, sliced=False, raycast=False):
    component = {"type": "Image", "color": colour}
    if sprite:
        component["sprite"] = sprite
    if sliced:
        component["imageType"] = "Sliced"
    if not raycast:
        component["raycastTarget"] = False
    return component


def text(content, size, colour, alignment="MiddleCenter", best_fit=None):
    component = {"type": "Text", "text": content, "fontSize": size, "color": colour, "alignment": alignment,
                 "raycastTarget": False}
    if best_fit:
        component["bestFit"] = True
        component["bestFitMinSize"] = best_fit[0]
        component["bestFitMaxSize"] = best_fit[1]
    return component


def node(name, components, children=(), active=True):
    result = {"name": name, "layer": 5}
    if not active:
        result["active"] = False
    result["components"] = components
    if children:
        result["children"] = list(children)
    return result


def button(s, name, label, colour, label_colour, size, position, active=True):
    return node(name, [rect((0.5, 0), pivot=(0.5, 0), size=size, position=position),
                       image(colour, "UI/Common/button_pill", sliced=True, raycast=True),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.94}],
                [node("Text", [stretch((24, 0, 24, 0)), text(label, s.type["button"], label_colour)])], active)


def panel_with_shadow(s, size, position=(0, 0)):
    """The soft shadow is a sibling drawn before the panel, larger by its falloff on every side."""
    grow = 2 * 96
    return node("Shadow", [rect(size=(size[0] + grow, size[1] + grow), position=(position[0], position[1] - 18)),
                           image("#FFFFFFFF", "UI/Common/panel_shadow", sliced=True)])


def badge(s, icon, anchor=(0.5, 1), position=(0, 0)):
    ring = 212
    inner = 176
    return node("Badge", [rect(anchor, pivot=(0.5, 0.5), size=(ring, ring), position=position),
                          image(s.colour("surface"), "UI/Common/circle")],
                [node("Circle", [rect(size=(inner, inner)), image(s.colour("primary"), "UI/Common/circle")],
                      [node("Icon", [rect(size=(104, 104)), image(s.colour("onPrimary"), "UI/Icons/" + icon)])])])


def confirm_window(s):
    width, height = s.shape["dialogWidth"], 720
    gap = s.space["m"]
    button_width = (width - 2 * s.space["l"] - gap) // 2
    half = (button_width + gap) // 2
    bottom = s.space["l"]
    buttons_height = s.shape["buttonHeight"]
    return node("UIConfirmWindow", [stretch(), image(s.colour("scrim"), raycast=True)], [
        panel_with_shadow(s, (width, height)),
        node("Panel", [rect(size=(width, height)),
                       image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True)], [
            badge(s, "palette"),
            node("Bottom", [stretch()], [
                node("Text", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 300),
                                   position=(0, -150)),
                              text("", s.type["title"], s.colour("textStrong"),
                                   best_fit=(s.type["body"], s.type["title"]))]),
                button(s, "NoBt", "Cancel", s.colour("secondary"), s.colour("onSecondary"),
                       (button_width, buttons_height), (-half, bottom)),
                button(s, "YesBt", "OK", s.colour("primary"), s.colour("onPrimary"),
                       (button_width, buttons_height), (half, bottom)),
                button(s, "SingleBt", "OK", s.colour("primary"), s.colour("onPrimary"),
                       (width - 4 * s.space["l"], buttons_height), (0, bottom), active=False),
            ]),
        ]),
    ])


def toast(s):
    width, height = 960, 184
    return node("UIToast", [stretch()], [
        node("Bg", [rect((0.5, 0), pivot=(0.5, 0), size=(width, height), position=(0, 420)),
                    image(s.colour("toast"), "UI/Common/panel", sliced=True)], [
            node("Icon", [rect((0, 0.5), pivot=(0.5, 0.5), size=(84, 84), position=(s.space["l"] + 42, 0)),
                          image(s.colour("accentSun"), "UI/Icons/info")]),
            node("Content", [stretch((s.space["l"] + 84 + s.space["s"], s.space["xs"], s.space["l"], s.space["xs"])),
                             text("", s.type["body"], s.colour("onPrimary"), "MiddleLeft",
                                  best_fit=(s.type["caption"], s.type["body"]))]),
        ]),
    ])


def loading_mask(s):
    return node("UILoadingMask", [stretch(), image(s.colour("scrim"), raycast=True)], [
        panel_with_shadow(s, (360, 360)),
        node("Panel", [rect(size=(360, 360)), image(s.colour("surface"), "UI/Common/panel", sliced=True)], [
            node("Image", [rect(size=(168, 168)), image(s.colour("primary")[:7] + "40", "UI/Icons/hourglass")]),
        ]),
    ])


def loading_offer(s):
    width, height = 820, 460
    return node("UILoadingOffer", [stretch(), image(s.colour("scrim"), raycast=True)], [
        panel_with_shadow(s, (width, height)),
        node("Card", [rect(size=(width, height)), image(s.colour("surface"), "UI/Common/panel", sliced=True)], [
            node("Icon", [rect(size=(136, 136), position=(0, 96)), image(s.colour("primary"), "UI/Icons/hourglass")]),
        ]),
        node("Text", [rect(size=(width - 2 * s.space["l"], 150), position=(0, -90)),
                      text("Loading", s.type["body"], s.colour("textStrong"),
                           best_fit=(s.type["caption"], s.type["body"]))]),
    ])


def main_menu(s):
    """A stand-in main menu: the picture library builds the real page over this template's place."""
    accents = ["accentCoral", "accentSky", "accentMint", "accentSun", "accentLilac", "accentRose"]
    art = ["palette", "image", "brush", "star", "favorite", "collections"]
    cards = [node(f"Card {i}", [rect(size=(100, 100)), image(s.colour(accents[i]), "UI/Common/panel", sliced=True)],
                  [node("Art", [rect(size=(220, 220)), image("#FFFFFFE6", "UI/Icons/" + art[i])])])
             for i in range(6)]
    tabs = []
    for i, (icon, label) in enumerate([("home", "Library"), ("collections", "My Work"), ("trophy", "Awards"),
                                       ("settings", "Settings")]):
        colour = s.colour("primary") if i == 0 else s.colour("textMuted")
        tabs.append(node(f"Tab {i}", [rect(size=(300, 200), position=(-465 + 310 * i, 0))], [
            node("Icon", [rect(size=(88, 88), position=(0, 34)), image(colour, "UI/Icons/" + icon)]),
            node("Label", [rect(size=(300, 60), position=(0, -52)), text(label, s.type["caption"], colour)]),
        ]))
    grid = {"type": "GridLayoutGroup", "cellSize": [480, 480], "spacing": [s.space["m"], s.space["m"]],
            "constraint": "FixedColumnCount", "constraintCount": 2, "childAlignment": "UpperCenter",
            "padding": [0, 0, s.space["s"], 0]}
    return node("UIMainMenu", [stretch(), image(s.colour("background"), raycast=True)], [
        node("Title", [rect((0.5, 1), pivot=(0.5, 1), size=(1100, 120), position=(0, -120)),
                       text("Colour by Number", s.type["headline"], s.colour("textStrong"))]),
        node("Subtitle", [rect((0.5, 1), pivot=(0.5, 1), size=(1100, 70), position=(0, -250)),
                          text("Pick a picture and paint it number by number", s.type["caption"],
                               s.colour("textMuted"))]),
        node("Grid", [stretch((0, 240, 0, 380)), grid], cards),
        node("TabBar", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 220)),
                        image(s.colour("surface"), raycast=True)],
             [node("Divider", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 3)), image(s.colour("divider"))])] + tabs),
    ])


def round_button(s, name, icon, colour, icon_colour):
    size = 150
    return node(name, [rect(size=(size, size)), image(colour, "UI/Common/circle", raycast=True),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.94},
                       {"type": "LayoutElement", "preferredWidth": size, "preferredHeight": size}],
                [node("Icon", [rect(size=(84, 84)), image(icon_colour, "UI/Icons/" + icon)])])


def corner_flag(s, name, colour, label, icon=None, active=False):
    """A tag at the card's top-left corner; it grows with its label."""
    layout = {"type": "HorizontalLayoutGroup", "padding": [16, 15, 5, 0], "spacing": 0,
              "childAlignment": "MiddleCenter", "childControlWidth": True, "childControlHeight": True,
              "childForceExpandWidth": True, "childForceExpandHeight": True}
    children = []
    if icon:
        layout["padding"] = [17, 16, 10, 5]
        layout["spacing"] = 6
        layout["childForceExpandWidth"] = False
        children.append(node("icon", [rect(size=(36, 36)), image("#FFFFFFFF", "UI/Icons/" + icon),
                                      {"type": "LayoutElement", "preferredWidth": 36, "preferredHeight": 36}]))
    children.append(node("Text", [rect(size=(100, 54)), text(label, 32, "#FFFFFFFF")]))
    return node(name, [rect((0, 1), pivot=(0, 1), size=(120, 64), position=(18, -18)),
                       image(colour, "UI/Common/Flag", sliced=True), layout,
                       {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}], children, active)


def picture_card(s):
    """One picture tile of the library grids: thumbnail, loading hourglass, corner flags, badge."""
    size = 560
    return node("PictureCard", [rect(size=(size, size))], [
        node("Mask", [stretch(), image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True),
                      {"type": "Button", "transition": "Scale", "pressedScale": 0.97}], [
            node("ThuMask", [stretch((26, 26, 26, 26)), image("#FFFFFF99", "UI/Common/panel", sliced=True)],
                 active=False),
            node("Loading", [rect(size=(120, 120)), image(s.colour("textMuted")[:7] + "80", "UI/Icons/hourglass")]),
        ]),
        node("picMask", [stretch()], [node("Thumbnail", [stretch((26, 26, 26, 26)),
                                                         {"type": "RawImage", "color": "#FFFFFF00",
                                                          "raycastTarget": False}])]),
        node("ActivityRoot", [stretch()], active=False),
        node("purchaseClose", [rect((1, 1), pivot=(1, 1), size=(72, 72), position=(-22, -22)),
                               image(s.colour("textMuted"), "UI/Common/circle")], active=False),
        node("sub", [rect((1, 0), pivot=(1, 0), size=(96, 96), position=(-22, 22)),
                     image("#3DBE6BFF", "UI/Common/completed")], active=False),
        corner_flag(s, "New", "#ff7d1d", "NEW"),
        corner_flag(s, "Free", "#e80169", "FREE", icon="hourglass"),
    ])


def picture_selection(s):
    """The picture action popup: the thumbnail on a panel with the actions under it; Continue is a pill
    below the panel, so a finished picture (no Continue) leaves no empty space."""
    width, height = 1100, 1300
    thumb = 960
    row = {"type": "HorizontalLayoutGroup", "spacing": s.space["m"], "childAlignment": "MiddleCenter",
           "childControlWidth": False, "childControlHeight": False, "childForceExpandWidth": False,
           "childForceExpandHeight": False}
    return node("UIPictureSelection", [stretch(), image(s.colour("scrim"), raycast=True)], [
        node("NewPanel", [stretch(), image(s.colour("clear"), raycast=True), {"type": "Button"}]),
        panel_with_shadow(s, (width, height)),
        node("Window", [rect(size=(width, height)),
                        image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True)], [
            node("Thumbnail", [rect((0.5, 1), pivot=(0.5, 1), size=(thumb, thumb), position=(0, -70)),
                               {"type": "RawImage", "color": "#FFFFFFFF", "raycastTarget": False}], [
                node("ThuBg", [stretch(), image(s.colour("clear"), raycast=True), {"type": "Button"}], [
                    node("BtnBG", [rect((0.5, 0), pivot=(0.5, 1), size=(thumb, 170), position=(0, -40)), row], [
                        round_button(s, "Restart", "replay", s.colour("secondary"), s.colour("onSecondary")),
                        round_button(s, "Delete", "delete", s.colour("secondary"), s.colour("onSecondary")),
                        round_button(s, "SaveBt", "download", s.colour("secondary"), s.colour("onSecondary")),
                        round_button(s, "ShareBt", "share", s.colour("primary"), s.colour("onPrimary")),
                    ]),
                ]),
                node("BottomBg", [rect((0.5, 0), pivot=(0.5, 1), size=(720, s.shape["buttonHeight"]),
                                       position=(0, -318))], [
                    node("Continue", [stretch(), image(s.colour("primary"), "UI/Common/button_pill", sliced=True,
                                                       raycast=True),
                                      {"type": "Button", "transition": "Scale", "pressedScale": 0.94}],
                         [node("Text", [stretch((24, 0, 24, 0)), text("Continue", s.type["button"],
                                                                      s.colour("onPrimary"))])]),
                ]),
            ]),
        ]),
    ])


TEMPLATES = {
    "UIConfirmWindow": confirm_window,
    "UIToast": toast,
    "UILoadingMask": loading_mask,
    "UILoadingOffer": loading_offer,
    "UIMainMenu": main_menu,
    "PictureCard": picture_card,
    "UIPictureSelection": picture_selection,
}


def main(argv):
    check = "--check" in argv
    folders = [a for a in argv if not a.startswith("--")]
    assets = pathlib.Path(folders[0]) if folders else ASSETS
    style = Style(json.loads((assets / "UI" / "Style" / "Style.json").read_text()))
    stale = []
    for name, build in TEMPLATES.items():
        path = assets / "UI" / "Prefabs" / (name + ".json")
        wanted = json.dumps(build(style), indent=1, ensure_ascii=False) + "\n"
        if check:
            if not path.exists() or path.read_text() != wanted:
                stale.append(str(path))
        else:
            path.write_text(wanted)
    if stale:
        print("templates differ from the style (run tools/uiart/templates.py):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
