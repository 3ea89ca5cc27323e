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


def localised(button_node, text_id):
    """The button's label follows the language table."""
    button_node["children"][0]["components"].append({"type": "LocaliztionText", "id": text_id})
    return button_node


def social_popup(s):
    """The account popup: a message, a separator with a hint under it, and two stacked buttons. With
    the leave button hidden, the code moves the separator (and its hint) down into its place."""
    width, height = s.shape["dialogWidth"], 1100
    buttons_height = s.shape["buttonHeight"]
    bottom = s.space["l"]
    button_width = width - 4 * s.space["l"]
    return node("UISocialPopup", [stretch(), image(s.colour("scrim"), raycast=True), {"type": "UISocialPopup"}], [
        panel_with_shadow(s, (width, height)),
        node("Panel", [rect(size=(width, height)),
                       image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True)], [
            badge(s, "person"),
            node("Content", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 370), position=(0, -140)),
                             text("", s.type["title"], s.colour("textStrong"),
                                  best_fit=(s.type["body"], s.type["title"]))]),
            node("Line", [rect(size=(width - 2 * s.space["l"], 3), position=(0, 10)), image(s.colour("divider"))], [
                node("Hint", [rect(size=(width - 2 * s.space["l"], 90), position=(0, -60)),
                              text("", s.type["caption"], s.colour("textMuted"),
                                   best_fit=(s.type["caption"] - 8, s.type["caption"]))]),
            ]),
            localised(button(s, "BtnExit", "Quit game", s.colour("secondary"), s.colour("onSecondary"),
                             (button_width, buttons_height), (0, bottom + buttons_height + s.space["xs"] + 8)), 283),
            button(s, "BtnReFunc", "OK", s.colour("primary"), s.colour("onPrimary"),
                   (button_width, buttons_height), (0, bottom)),
        ]),
    ])


def player_info_cell(s):
    """My Work's first cell: whether a social account is bound, and its name. The list adds the cell's
    component when it makes the view (UIPlayerInfoCellView::Make)."""
    width, height = 1100, 200
    return node("UIPlayerInfoCellView", [rect((0.5, 1), pivot=(0.5, 1), size=(width, height))], [
        node("Card", [stretch((0, s.space["xs"], 0, s.space["xs"])),
                      image(s.colour("surface"), "UI/Common/panel", sliced=True)], [
            node("Circle", [rect((0, 0.5), pivot=(0.5, 0.5), size=(120, 120), position=(s.space["m"] + 60, 0)),
                            image(s.colour("secondary"), "UI/Common/circle")], [
                node("Icon", [rect(size=(76, 76)), image(s.colour("onSecondary"), "UI/Icons/person")]),
            ]),
        ]),
        node("StateText", [stretch((s.space["m"] + 120 + s.space["s"], s.space["s"], s.space["m"], s.space["s"])),
                           text("", s.type["body"], s.colour("textStrong"), "MiddleLeft",
                                best_fit=(s.type["caption"], s.type["body"]))]),
    ])


TEMPLATES = {
    "UIConfirmWindow": confirm_window,
    "UIToast": toast,
    "UILoadingMask": loading_mask,
    "UILoadingOffer": loading_offer,
    "UIMainMenu": main_menu,
    "UIPlayerInfoCellView": player_info_cell,
}

# Queued popups live in their own folder.
POPUP_TEMPLATES = {
    "UISocialPopup": social_popup,
}


def main(argv):
    check = "--check" in argv
    folders = [a for a in argv if not a.startswith("--")]
    assets = pathlib.Path(folders[0]) if folders else ASSETS
    style = Style(json.loads((assets / "UI" / "Style" / "Style.json").read_text()))
    stale = []
    every = [("Prefabs", name, build) for name, build in TEMPLATES.items()]
    every += [("Popups", name, build) for name, build in POPUP_TEMPLATES.items()]
    for folder, name, build in every:
        path = assets / "UI" / folder / (name + ".json")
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
