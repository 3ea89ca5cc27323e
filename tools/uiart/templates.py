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


def library_header(s, title, settings=True):
    """The top of a library page: the page's title (the page sets it from the language table) and, on
    the right, the settings button."""
    children = [node("Title", [rect((0, 0), (1, 1), pivot=(0.5, 0.5), size=(-2 * s.space["l"], 0)),
                               text(title, s.type["headline"], s.colour("textStrong"), "MiddleLeft")])]
    if settings:
        children.append(node("Setting", [rect((1, 0.5), pivot=(0.5, 0.5), size=(128, 128), position=(-s.space["l"] - 64, 0)),
                                         image(s.colour("surface"), "UI/Common/circle", raycast=True),
                                         {"type": "Button", "transition": "Scale", "pressedScale": 0.9}],
                             [node("Icon", [rect(size=(72, 72)), image(s.colour("textStrong"), "UI/Icons/settings")])]))
    return node("Header", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 200), position=(0, -40))], children)


LIBRARY_TOP = 240 + 150

# The main menu's header: the status-bar margin, the title row and the banner's place. The page
# content under it (category bar and pager) is pulled up over it by up to MAIN_MENU_SLIDE units.
MAIN_MENU_MARGIN = 40
MAIN_MENU_SLIDE = 530
MAIN_MENU_BAR = 150


BANNER_HEIGHT = MAIN_MENU_SLIDE - 200
BANNER_WIDTH = 1242
BANNER_INSET = (48, 16)


def main_menu_banner_place(s):
    """Where the banner carousel runs: the banner cells slide through its "Container"."""
    return node("TopBanner", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, BANNER_HEIGHT), position=(0, -200))], [
        node("Container", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0))]),
    ])


def banner_cell(s, name, children, colour=None):
    """One banner of the carousel: a card the width of the screen whose art fills it, with its texts
    on the left ("Text0", "Text1", ...) and its pictures ("Image0", ...) under them."""
    x, y = BANNER_INSET
    return node(name, [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(BANNER_WIDTH, 0)), image(s.colour("clear"), raycast=True),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.98}], [
        node("Panel", [stretch((x, y, x, y)), image(colour or s.colour("secondary"), "UI/Common/panel", sliced=True)]),
    ] + children)


def banner_image(name, inset=BANNER_INSET, size=None, anchor=None):
    if size:
        component = rect(anchor or (1, 0.5), pivot=(1, 0.5), size=size, position=(-inset[0], 0))
    else:
        component = stretch((inset[0], inset[1], inset[0], inset[1]))
    return node(name, [component, {"type": "RawImage", "color": "#FFFFFFFF", "raycastTarget": False}])


def banner_text(s, name, slot, size, colour, width=560):
    """A text on the banner's left: the title above the middle, the second line under it."""
    y = {0: 46, 1: -46, 2: -46}[slot]
    return node(name, [rect((0, 0.5), pivot=(0, 0.5), size=(width, 90), position=(BANNER_INSET[0] + s.space["l"], y)),
                       text("", size, colour, "MiddleLeft", best_fit=(s.type["caption"], size))])


def banner_button(s, label_id):
    result = button(s, "Button", "Go", s.colour("primary"), s.colour("onPrimary"), (300, 110), (0, 0))
    result["components"][0] = rect((0, 0.5), pivot=(0, 0.5), size=(300, 110),
                                   position=(BANNER_INSET[0] + s.space["l"], -56))
    result["components"].pop()  # the banner's own button takes the tap
    result["components"][1]["raycastTarget"] = False
    return localised(result, label_id) if label_id else result


def banner_timer(s):
    return node("Timer", [rect((0, 0.5), pivot=(0, 0.5), size=(300, 90), position=(BANNER_INSET[0] + s.space["l"], -56)),
                          image(s.colour("surface"), "UI/Common/button_pill", sliced=True), {"type": "MiniTimer"}],
                [node("Label", [stretch((20, 0, 20, 0)), text("00:00:00", s.type["body"], s.colour("textStrong"))])],
                active=False)


def banner_default(s):
    """The built-in banner: its ground ("Image1") and pictures ("Image0"), the title and a line."""
    return banner_cell(s, "BannerDefault", [
        banner_image("Image1"),
        banner_image("Image0", size=(520, 298)),
        banner_text(s, "Text0", 0, s.type["title"], s.colour("onSecondary")),
        banner_text(s, "Text1", 1, s.type["body"], s.colour("textMuted")),
    ])


def banner_single_picture(s):
    """A banner of one picture: its art behind ("Image0"), the picture on a card on the right over a
    dimmed copy of it, the title and a line on the left."""
    x, y = BANNER_INSET
    card = 260
    return banner_cell(s, "BannerFeatureSinglePic", [
        banner_image("Image0"),
        node("ThumbnailBg", [stretch((x, y, x, y)), {"type": "RawImage", "color": "#FFFFFF00", "raycastTarget": False}]),
        node("Mask", [rect((1, 0.5), pivot=(1, 0.5), size=(card, card), position=(-x - s.space["l"], 0)),
                      image(s.colour("surface"), "UI/Common/panel", sliced=True)], [
            node("Thumbnail", [stretch((14, 14, 14, 14)), {"type": "RawImage", "color": "#FFFFFF00", "raycastTarget": False}]),
        ]),
        node("Flag", [rect((1, 1), pivot=(1, 1), size=(64, 64), position=(-x - s.space["l"], -y - 8)),
                      image("#FFFFFFFF", "UI/Common/Flag")], active=False),
        banner_text(s, "Text0", 0, s.type["title"], s.colour("textStrong")),
        banner_text(s, "Text1", 1, s.type["body"], s.colour("textMuted")),
    ])


def banner_pictures(s):
    """A banner of pictures drawn into its art ("Image0", "Image1"), no texts."""
    return banner_cell(s, "BannerFeaturePictures", [banner_image("Image0"), banner_image("Image1")])


def banner_activity(s):
    """The accumulation activity's banner: its art, the title, then a countdown until the activity
    opens or the button that leads to it."""
    return banner_cell(s, "BannerActivity", [
        banner_image("Image0"),
        banner_text(s, "Text0", 0, s.type["title"], s.colour("textStrong")),
        banner_timer(s),
        banner_button(s, None),
    ])


def banner_notice(s, name):
    """A banner of texts over its art: a title and a line."""
    return banner_cell(s, name, [
        banner_image("Image0"),
        banner_text(s, "Text0", 0, s.type["title"], s.colour("textStrong")),
        banner_text(s, "Text1", 1, s.type["body"], s.colour("textMuted")),
    ])


def banner_trail_notice(s):
    return banner_notice(s, "BannerTrailNotice")


def banner_link(s):
    return banner_notice(s, "BannerLink")


def banner_time_free(s):
    return banner_notice(s, "BannerTimeFree")


def banner_climb_tower(s):
    """The climb tower's banner: the title, a notice while the tower is far off ("Text2"), a countdown
    in its last hours, then the button to the tower."""
    return banner_cell(s, "BannerClimbTower", [
        banner_image("Image0"),
        banner_text(s, "Text0", 0, s.type["title"], s.colour("textStrong")),
        banner_text(s, "Text1", 1, s.type["body"], s.colour("textMuted")),
        banner_text(s, "Text2", 2, s.type["body"], s.colour("textMuted")),
        banner_timer(s),
        banner_button(s, None),
    ])


def main_menu(s):
    """The library's main menu: the header (title, settings and the banner's place) over the page
    content, which holds the category bar and the pager of category pages. The header rides on
    the content's top edge, so pulling the content up slides the header away; the bar's top mask
    covers the status-bar margin once the header is fully up. The bottom tab bar is a page of its
    own drawn over it. The bar and the pager get their scroll parts in code, and the page its
    header component, which the pages of lower folders that show this template do not know."""
    header_height = MAIN_MENU_SLIDE
    header = library_header(s, "Library")
    header["components"] = [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 200), position=(0, 0))]
    return node("UIMainMenu", [stretch(), image(s.colour("background"), raycast=True)], [
        node("Body", [stretch((0, 0, 0, MAIN_MENU_MARGIN + header_height))], [
            node("pageContent", [stretch()], [
                node("HeaderArea", [rect((0, 1), (1, 1), pivot=(0.5, 0), size=(0, header_height))], [
                    header,
                    main_menu_banner_place(s),
                ]),
                node("TypeBar", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, MAIN_MENU_BAR)),
                                 image(s.colour("background"), raycast=True)], [
                    node("TopMask", [rect((0, 1), (1, 1), pivot=(0.5, 0), size=(0, MAIN_MENU_MARGIN)),
                                     image(s.colour("background"))], active=False),
                    node("Container", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0))]),
                ]),
                node("BarDivider", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 3), position=(0, -MAIN_MENU_BAR)),
                                    image(s.colour("divider"))]),
                node("Pager", [stretch((0, 0, 0, MAIN_MENU_BAR + 3))], [
                    node("Container", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0))]),
                ]),
                node("field", [rect(size=(200, 60)), text("1", s.type["caption"], s.colour("textMuted"))],
                     active=False),
            ]),
        ]),
    ])


def library_card(s, name, size, position):
    card = picture_card(s)
    card["name"] = name
    card["components"] = [rect(size=size, position=position)]
    return card


def picture_row(s, name, count, card_size, height):
    """A row of the library grids: two square cards on phones, three on tablets. Each slot holds a
    library card and, hidden until a theme picture comes, a theme picture card ("leftThm", ...)."""
    step = card_size[0] + (40 if count == 2 else 24)
    first = -step * (count - 1) / 2
    slots = ["left", "right", "right2"][:count]
    cards = [library_card(s, slot, card_size, (first + i * step, 0)) for i, slot in enumerate(slots)]
    for i, slot in enumerate(slots):
        theme_card = library_card(s, slot + "Thm", card_size, (first + i * step, 0))
        theme_card["active"] = False
        cards.append(theme_card)
    return node(name, [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, height))], cards)


def image_selection_2(s):
    return picture_row(s, "ImageSelection2_Square", 2, (560, 560), 600)


def image_selection_3(s):
    return picture_row(s, "ImageSelection3_Square", 3, (380, 380), 669)


def theme_thu(s):
    return picture_row(s, "ThemeThu", 2, (560, 1160), 1220)


def theme_thu_3(s):
    return picture_row(s, "ThemeThu3", 3, (380, 790), 1361)


def type_cell(s):
    """One tab of the category bar: the name, the marker under it, the red dot and the badge spot."""
    return node("TypeCell", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(200, 0)),
                             image(s.colour("clear"), raycast=True), {"type": "Button"}], [
        node("Text", [stretch((8, 20, 8, 0)), text("", 60, s.colour("textMuted"))]),
        node("Selected", [rect((0.5, 0), pivot=(0.5, 0), size=(96, 10), position=(0, 14)),
                          image(s.colour("primary"), "UI/Common/button_pill", sliced=True)], active=False),
        node("RedDot", [rect((1, 1), pivot=(0.5, 0.5), size=(28, 28), position=(-22, -34)),
                        image("#FF4D4FFF", "UI/Common/circle")], active=False),
        # Where the limited-free countdown badge sits on the New tab.
        node("ResIcon", [rect((1, 1), pivot=(0.5, 0.5), size=(60, 60), position=(-30, -30))]),
    ])


def tab_button(s, name, icon, label, red_dot=False, badge_place=False):
    """One tab of the bottom bar; the New and achievement tabs carry a red dot by the icon's corner, and
    the New tab the place where the limited-free countdown badge is parked."""
    children = [
        node("default", [rect(size=(84, 84), position=(0, 30)), image(s.colour("textMuted"), "UI/Icons/" + icon)]),
        node("selected", [rect(size=(84, 84), position=(0, 30)), image(s.colour("primary"), "UI/Icons/" + icon)],
             active=False),
        node("Text", [rect((0, 0.5), (1, 0.5), size=(0, 60), position=(0, -52)),
                      text(label, s.type["caption"] - 4, s.colour("textMuted"), best_fit=(24, s.type["caption"] - 4))]),
    ]
    if red_dot:
        children.append(node("redDot", [rect(size=(30, 30), position=(44, 66)), image("#FF4D4FFF", "UI/Common/circle")],
                             [node("Ring", [rect(size=(30, 30)), image(s.colour("surface"), "UI/Common/ring_thin")])],
                             active=False))
    if badge_place:
        children.append(node("resIconTsf", [rect(size=(10, 10), position=(0, 110))]))
    return node(name, [rect(size=(240, 220)), image(s.colour("clear"), raycast=True),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.94}], children)


def tab_store_button(s):
    """The token store button, floating over the page above the bar's right end: a pill with a cart and
    its label. Shown on the main menu only."""
    height = 120
    return node("RightBar", [rect((1, 0), pivot=(1, 0), size=(250, height), position=(-s.space["s"], 220 + s.space["s"]))], [
        node("GameStore", [stretch(), image(s.colour("accentSun"), "UI/Common/button_pill", sliced=True, raycast=True),
                           {"type": "Button", "transition": "Scale", "pressedScale": 0.94}], [
            node("Icon", [rect((0, 0.5), pivot=(0, 0.5), size=(68, 68), position=(s.space["s"], 0)),
                          image(s.colour("textStrong"), "UI/Icons/cart")]),
            node("Text", [stretch((s.space["s"] + 68 + s.space["xs"], 0, s.space["s"], 0)),
                          text("Store", s.type["caption"], s.colour("textStrong"), "MiddleLeft",
                               best_fit=(24, s.type["caption"]))]),
        ], active=False),
    ])


def tab_bar(s):
    """The bottom tab bar of the library pages: five tabs and the token store button."""
    row = {"type": "HorizontalLayoutGroup", "spacing": 0, "childAlignment": "MiddleCenter",
           "childControlWidth": True, "childControlHeight": True, "childForceExpandWidth": True,
           "childForceExpandHeight": True}
    return node("TabBar", [stretch()], [
        node("Bg", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 220)), image(s.colour("surface"), raycast=True), row], [
            tab_button(s, "MainMenu", "home", "Library"),
            tab_button(s, "New", "star", "New", red_dot=True, badge_place=True),
            tab_button(s, "MyWork", "brush", "My Work"),
            tab_button(s, "Theme", "palette", "Themes"),
            tab_button(s, "Achievement", "trophy", "Awards", red_dot=True),
        ]),
        node("Divider", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 3), position=(0, 220)), image(s.colour("divider"))]),
        tab_store_button(s),
    ])


def new_picture_page(s):
    """The New page: the title over one list page of the newest pictures."""
    return node("UINewPicture", [stretch(), image(s.colour("background"), raycast=True)], [
        node("title", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 200), position=(0, -40)),
                       text("New", s.type["headline"], s.colour("textStrong"), "MiddleLeft")]),
        node("ImagesContent", [stretch((0, 0, 0, 260))]),
    ])


def my_work_page(s):
    """My Work: the toggle between square and rectangle pictures over the two pages."""
    toggle_width, toggle_height = 760, 128
    half = toggle_width / 4
    return node("UIMyWork", [stretch(), image(s.colour("background"), raycast=True)], [
        library_header(s, "My Work"),
        node("TopBar", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 150), position=(0, -240))], [
            node("ToggleBG", [rect(size=(toggle_width, toggle_height)),
                              image(s.colour("secondary"), "UI/Common/button_pill", sliced=True)], [
                node("ToggleOn", [rect(size=(toggle_width / 2 - 12, toggle_height - 16), position=(-half, 0)),
                                  image(s.colour("primary"), "UI/Common/button_pill", sliced=True)]),
                node("ToggleLayout", [stretch()], [
                    node("Normal", [rect(size=(toggle_width / 2, toggle_height), position=(-half, 0)),
                                    image(s.colour("clear"), raycast=True), {"type": "Button"}],
                         [node("Text", [stretch(), text("Square", s.type["body"], s.colour("onPrimary"))])]),
                    node("Theme", [rect(size=(toggle_width / 2, toggle_height), position=(half, 0)),
                                   image(s.colour("clear"), raycast=True), {"type": "Button"}],
                         [node("Text", [stretch(), text("Portrait", s.type["body"], s.colour("textMuted"))])]),
                ]),
            ]),
        ]),
        node("HorPageController", [stretch((0, 0, 0, LIBRARY_TOP + 3))], [
            node("Container", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0))]),
        ]),
    ])


def raw_image(colour="#FFFFFFFF"):
    return {"type": "RawImage", "color": colour, "raycastTarget": False}


def complete_button(s, name, icon, position):
    size = 196
    return node(name, [rect((0.5, 0), pivot=(0.5, 0), size=(size, size), position=position),
                       image(s.colour("surface"), "UI/Common/circle", raycast=True),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.92}],
                [node("Icon", [rect(size=(104, 104)), image(s.colour("primary"), "UI/Icons/" + icon)])])


def marker(name, size, position):
    return node(name, [rect((0.5, 0), pivot=(0.5, 0), size=size, position=position)])


def complete(s):
    """The completion page: the finished picture on its card back, a title over it, and continue,
    save and share; the buttons start below their markers and move up when the show begins."""
    pill = (760, s.shape["buttonHeight"])
    card_back = image(s.colour("surface"), "UI/LargeTexture/squareDefault")
    return node("UIComplete", [stretch(), image(s.colour("background"), raycast=True)], [
        node("BG", [stretch(), image("#FFFFFFFF", "UI/LargeTexture/completeBG")]),
        node("Title", [rect((0.5, 1), pivot=(0.5, 1), size=(1100, 120), position=(0, -80)),
                       text("Beautiful work!", s.type["headline"], s.colour("textStrong")),
                       {"type": "LocaliztionText", "id": 1242}]),
        node("Subtitle", [rect((0.5, 1), pivot=(0.5, 1), size=(1100, 70), position=(0, -205)),
                          text("Every number is painted", s.type["body"], s.colour("textMuted")),
                          {"type": "LocaliztionText", "id": 1243}]),
        node("PicturePanel", [stretch((0, 744.95, 0, 428.95))], [
            node("EffectCircle", [rect(size=(1180, 1180))], [
                node("Glow", [rect(size=(1420, 1420)), image(s.colour("accentSun")[:7] + "55", "UI/Common/circle")]),
                node("di_SQU", [rect(size=(1179, 1179)), card_back]),
                node("di_Theme", [rect(size=(1085, 2270)), image(s.colour("surface"), "UI/LargeTexture/rectangleDefault")],
                     active=False),
                node("di_Theme_X", [rect(size=(1300, 2760)),
                                    image(s.colour("surface"), "UI/LargeTexture/rectangleDefault")], active=False),
            ]),
            node("Thumbnail", [rect(size=(1119, 1119))], [
                node("Thumbnail1", [stretch(), raw_image()]),
                node("SVGlaLayer", [stretch(), raw_image(s.colour("clear"))]),
            ]),
        ]),
        node("BtnPanel", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 720))], [
            marker("ContinueBtNewPos", pill, (0, 150)),
            marker("SaveBtNewPos", (196, 196), (-150, 400)),
            marker("ShareBtNewPos", (196, 196), (150, 400)),
            localised(button(s, "ContinueBt", "Continue", s.colour("primary"), s.colour("onPrimary"), pill, (0, -260)), 9),
            complete_button(s, "SaveBt", "download", (-150, -260)),
            complete_button(s, "ShareBt", "share", (150, -260)),
        ]),
        node("Effect", [stretch()], [node("FireworkBlueCluster", [rect(size=(10, 10), position=(-420, 760))]),
                                     node("FireworkRedCluster", [rect(size=(10, 10), position=(420, 760))])]),
    ])


def give_like(s):
    """The like badge under a finished picture: a white pill with the heart and the like count."""
    width, height = 300, 128
    heart = (84, 84)
    return node("GiveLike", [rect(size=(width, height))], [
        node("Effect", [rect(size=(width + 40, height + 40)),
                        image(s.colour("accentRose")[:7] + "88", "UI/Common/button_pill", sliced=True)]),
        node("Bg", [stretch(), image(s.colour("surface"), "UI/Common/button_pill", sliced=True)]),
        node("BtnLike", [stretch(), image(s.colour("clear"), raycast=True),
                         {"type": "Button", "transition": "Scale", "pressedScale": 0.92}]),
        node("Heart", [rect((0, 0.5), pivot=(0.5, 0.5), size=heart, position=(78, 0)),
                       image(s.colour("accentCoral"), "UI/Icons/favorite_border")]),
        node("LikeObj", [rect((0, 0.5), pivot=(0.5, 0.5), size=heart, position=(78, 0)),
                         image(s.colour("accentCoral"), "UI/Icons/favorite")], active=False),
        node("LikeNum", [rect((1, 0.5), pivot=(1, 0.5), size=(170, height), position=(-30, 0)),
                         text("0", s.type["title"], s.colour("textStrong"), "MiddleCenter",
                              best_fit=(s.type["caption"], s.type["title"]))]),
    ])


def guide_end(s):
    return node("UIGuideEnd", [stretch(), image(s.colour("background"), raycast=True)], [
        node("finalImg", [rect(size=(1119, 1119)), raw_image()]),
        # The butterflies' view: clear, so only the butterflies made under it show.
        node("RawImage", [stretch(), raw_image("#FFFFFF00")], active=False),
    ])


def detainment_popup(s):
    """The leave popup: the reward picture to win, with continue and leave."""
    width, height = s.shape["dialogWidth"], 1640
    pill = (width - 2 * s.space["l"], s.shape["buttonHeight"])
    return node("UIDetainmentPopup", [stretch(), image(s.colour("scrim"), raycast=True), {"type": "UIDetainmentPopup"}], [
        node("Panel", [rect(size=(width, height))], [
            panel_with_shadow(s, (width, height)),
            node("Card", [stretch(), image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True)]),
            node("Title", [rect((0.5, 1), pivot=(0.5, 1), size=(width - 2 * s.space["l"], 200), position=(0, -60)),
                           text("", s.type["title"], s.colour("textStrong"), best_fit=(s.type["body"], s.type["title"]))]),
            node("Picture", [rect((0.5, 1), pivot=(0.5, 1), size=(1020, 1020), position=(0, -280)),
                             raw_image(), {"type": "TextureAssetHelper"}]),
            button(s, "BtnContinue", "", s.colour("primary"), s.colour("onPrimary"), pill, (0, 60 + 160 + s.space["s"])),
            button(s, "BtnLeave", "", s.colour("secondary"), s.colour("onSecondary"), pill, (0, 60)),
            node("BtnClose", [rect((1, 1), pivot=(0.5, 0.5), size=(120, 120), position=(-70, -70)),
                              image(s.colour("clear"), raycast=True),
                              {"type": "Button", "transition": "Scale", "pressedScale": 0.9}],
                 [node("Icon", [rect(size=(72, 72)), image(s.colour("textMuted"), "UI/Icons/close")])]),
        ]),
    ])


def loading(s):
    """The splash: the game's mark on a bloom that grows while the loading line fades in."""
    hidden = lambda colour: colour[:7] + "00"
    return node("UILoading", [stretch(), image(s.colour("background"), raycast=True)], [
        node("mask", [rect(size=(300, 300), position=(0, 300)), image(s.colour("accentSun")[:7] + "59", "UI/Common/circle")]),
        node("icon", [rect(size=(380, 380), position=(0, 300)), image(s.colour("primary"), "UI/Common/panel", sliced=True)], [
            node("Art", [rect(size=(250, 250)), image(s.colour("onPrimary"), "UI/Icons/palette")]),
        ]),
        node("flower", [rect(size=(150, 150), position=(180, 480)), image(s.colour("accentCoral"), "UI/Icons/star")]),
        node("load_img", [rect(size=(1100, 150), position=(0, -40)), image(s.colour("clear"))], [
            node("Title", [stretch(), text("Colour by Number", s.type["headline"], s.colour("textStrong")),
                           {"type": "LocaliztionText", "id": 1252}]),
            node("Tagline", [rect(size=(1100, 70), position=(0, -110)),
                             text("Relax and paint, one number at a time", s.type["caption"], s.colour("textMuted")),
                             {"type": "LocaliztionText", "id": 1253}]),
        ]),
        node("blank", [rect((0.5, 0), pivot=(0.5, 0), size=(900, 120), position=(0, 300)),
                       image(hidden(s.colour("background")))], [
            node("text", [rect(size=(560, 70)), text("Loading your pictures…", s.type["caption"], hidden(s.colour("textMuted")))]),
            node("line", [rect(size=(120, 4), position=(-360, 0)), image(hidden(s.colour("primary")))]),
            node("line1", [rect(size=(120, 4), position=(360, 0)), image(hidden(s.colour("primary")))]),
        ]),
        node("Text", [rect((0.5, 0), pivot=(0.5, 0), size=(900, 60), position=(0, 80)),
                      text("Version 1.0.0", s.type["caption"], s.colour("textMuted"))], active=False),
    ])


def close_button(s, name, anchor=(1, 1), position=(-84, -84)):
    """A round close button in a panel's corner."""
    return node(name, [rect(anchor, pivot=(0.5, 0.5), size=(120, 120), position=position),
                       image(s.colour("secondary"), "UI/Common/circle", raycast=True),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.9}],
                [node("Icon", [rect(size=(72, 72)), image(s.colour("onSecondary"), "UI/Icons/close")])])


def icon_button(s, name, label, colour, label_colour, icon, size, position):
    """A pill button with an icon before its label."""
    result = button(s, name, label, colour, label_colour, size, position)
    result["children"][0]["components"][0] = stretch((24 + 96 + s.space["xs"], 0, 24, 0))
    result["children"].insert(0, node("Icon", [rect((0, 0.5), pivot=(0, 0.5), size=(88, 88), position=(40, 0)),
                                                image(label_colour, "UI/Icons/" + icon)]))
    return result


def progress_reward_popup(s):
    """The paint-progress gift: a badge, the reached percentage and a video button for hints."""
    width, height = s.shape["dialogWidth"], 720
    bottom = s.space["l"]
    buttons_height = s.shape["buttonHeight"]
    return node("UIProgressRewardPopup", [stretch(), image(s.colour("scrim"), raycast=True),
                                          {"type": "UIProgressRewardPopup"}], [
        node("content", [rect(size=(width, height))], [
            panel_with_shadow(s, (width, height)),
            node("Panel", [stretch(), image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True)], [
                badge(s, "gift"),
            ]),
            node("textDescribe", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 260),
                                       position=(0, -150)),
                                  text("", s.type["title"], s.colour("textStrong"),
                                       best_fit=(s.type["body"], s.type["title"]))]),
            icon_button(s, "btnReward", "", s.colour("primary"), s.colour("onPrimary"), "play",
                        (width - 4 * s.space["l"], buttons_height), (0, bottom)),
            close_button(s, "btnClose"),
        ]),
    ])


def offerwall(s):
    """The more-hints page: the double-hint video with today's remaining count, and the offerwall."""
    width, height = s.shape["dialogWidth"], 800
    buttons_height = s.shape["buttonHeight"]
    button_width = width - 2 * s.space["l"]
    count = node("videoNum", [rect((1, 0.5), pivot=(0.5, 0.5), size=(112, 112), position=(-72, 0)),
                              image(s.colour("accentSun"), "UI/Common/circle")],
                 [node("Text", [stretch(), text("0", s.type["caption"], s.colour("textStrong"))])])
    ad = icon_button(s, "btnAd", "", s.colour("primary"), s.colour("onPrimary"), "play",
                     (button_width, buttons_height), (0, s.space["l"] + buttons_height + s.space["m"]))
    ad["children"][1]["components"] = [stretch((24 + 96 + s.space["xs"], 0, 24 + 144, 0)),
                                       text("", s.type["button"], s.colour("onPrimary"),
                                            best_fit=(s.type["caption"], s.type["button"]))]
    ad["children"].append(count)
    return node("UIOfferwall", [stretch(), image(s.colour("scrim"), raycast=True)], [
        node("content", [rect(size=(width, height))], [
            panel_with_shadow(s, (width, height)),
            node("Panel", [stretch(), image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True)], [
                badge(s, "lightbulb"),
            ]),
            node("textTitle", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 140), position=(0, -150)),
                               text("", s.type["title"], s.colour("textStrong"),
                                    best_fit=(s.type["body"], s.type["title"]))]),
            ad,
            button(s, "btnOfferwall", "", s.colour("secondary"), s.colour("onSecondary"),
                   (button_width, buttons_height), (0, s.space["l"])),
            node("btnCloseBg", [stretch()], [close_button(s, "btnClose")]),
        ]),
    ])


def paint_button(s, name, icon, position, anchor=(0, 0.5), size=118, colour=None, icon_colour=None, active=True,
                 children=()):
    """A round icon button of the painting page's top bar."""
    colour = colour or s.colour("surface")
    icon_colour = icon_colour or s.colour("textStrong")
    return node(name, [rect(anchor, pivot=(0.5, 0.5), size=(size, size), position=position),
                       image(colour, "UI/Common/circle", raycast=True),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.9}],
                [node(icon[1], [rect(size=(size * 0.56, size * 0.56)), image(icon_colour, "UI/Icons/" + icon[0])])]
                + list(children), active)


def color_cell(s):
    """One swatch of the palette strip: shadow, progress ring, colour disc, number, selection ring."""
    cell = 161
    disc = 112
    return node("ColorCellView", [rect((0, 0.5), pivot=(0, 0.5), size=(cell, cell)),
                                  image(s.colour("clear"), raycast=True),
                                  {"type": "Button", "transition": "Scale", "pressedScale": 0.92},
                                  {"type": "ColorCellView"}], [
        node("Shadow", [rect(size=(disc + 8, disc + 8), position=(0, -6)), image("#2B254026", "UI/Common/circle")]),
        node("Track", [rect(size=(disc + 30, disc + 30)), image("#2B25401A", "UI/Common/ring_thin")]),
        node("Progress", [rect(size=(disc + 30, disc + 30)),
                          dict(image("#FFFFFFFF", "UI/Common/ring_thin"), imageType="Filled", fillMethod="Radial360",
                               fillOrigin=2, fillAmount=0)]),
        node("Color", [rect(size=(disc, disc)), image("#FFFFFFFF", "UI/Common/circle")],
             [node("White", [rect(size=(disc, disc)), image("#FFFFFFFF", "UI/Common/circle")], active=False)]),
        node("Number", [rect(size=(disc, disc)), text("1", s.type["body"], s.colour("onPrimary"))]),
        node("SelectedTag", [rect(size=(disc + 46, disc + 46)), image(s.colour("primary"), "UI/Common/ring")],
             active=False),
        node("Finish", [rect(size=(72, 72)), image(s.colour("onPrimary"), "UI/Icons/done")], active=False),
        node("FinishBorder", [rect(size=(disc + 30, disc + 30)), image(s.colour("onPrimary"), "UI/Common/ring_thin")],
             active=False),
    ], active=False)


def completed_badge(s):
    """The badge in the top bar that flashes a finished colour with a tick."""
    size = 132
    return node("CurrentCellView", [rect((0.5, 0.5), size=(size, size)), {"type": "ColorCellCompletedTip"}], [
        node("CompletedBg", [rect(size=(size + 28, size + 28)), image(s.colour("surface"), "UI/Common/circle")]),
        node("Color", [rect(size=(size, size)), image("#FFFFFFFF", "UI/Common/circle")]),
        node("Number", [rect(size=(size, size)), text("1", s.type["title"], s.colour("onPrimary"))]),
        node("FinishTag", [rect(size=(84, 84)), image(s.colour("onPrimary"), "UI/Icons/done")]),
        node("FinishBorder", [rect(size=(size + 28, size + 28)), image(s.colour("accentMint"), "UI/Common/ring")]),
    ], active=False)


def paint_page(s):
    """The painting page: the picture shows through the middle; top bar above, palette strip below."""
    top = 240
    strip = 300
    gifts = [node(f"Gift{i}", [rect((0.5, 0.5), size=(64, 64), position=(-117 + 117 * i, 0)),
                               image(s.colour("accentSun"), "UI/Icons/gift", raycast=True), {"type": "Button"}])
             for i in range(3)]
    progress_fill = dict(image(s.colour("accentMint"), "UI/Common/button_pill", sliced=True), imageType="Filled",
                         fillMethod="Horizontal", fillAmount=0)
    count = node("Count", [rect((1, 1), pivot=(0.5, 0.5), size=(58, 58), position=(-10, -10)),
                           image(s.colour("accentCoral"), "UI/Common/circle")],
                 [node("Text", [stretch(), text("1", s.type["caption"] - 6, s.colour("onPrimary"))])])
    add = node("Add", [rect((1, 1), pivot=(0.5, 0.5), size=(58, 58), position=(-10, -10)),
                       image(s.colour("primary"), "UI/Common/circle", raycast=True), {"type": "Button"}],
               [node("Icon", [rect(size=(40, 40)), image(s.colour("onPrimary"), "UI/Icons/add")])], active=False)
    top_bar = node("TopBar", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, top))], [
        paint_button(s, "Back", ("arrow_back", "Back"), (s.space["l"] + 59, -10)),
        paint_button(s, "Reset", ("update", "Icon"), (s.space["l"] + 59 + 150, -10), active=False),
        node("Progress", [rect((0.5, 0.5), size=(469, 20), position=(0, -96)),
                          image(s.colour("divider"), "UI/Common/button_pill", sliced=True)],
             [node("imgProgress", [stretch(), progress_fill]),
              node("textPro", [rect((1, 0.5), pivot=(0, 0.5), size=(120, 50), position=(16, 0)),
                               text("0%", s.type["caption"] - 10, s.colour("textMuted"), "MiddleLeft")])] + gifts,
             active=False),
        completed_badge(s),
        paint_button(s, "btnStore", ("cart", "Icon"), (-(s.space["l"] + 59 + 160), -10), anchor=(1, 0.5)),
        paint_button(s, "TipItem", ("lightbulb", "Icon"), (-(s.space["l"] + 59), -10), anchor=(1, 0.5),
                     colour=s.colour("accentSun"), children=[count, add]),
        node("DoubleReward", [rect((1, 0), pivot=(1, 1), size=(220, 96), position=(-s.space["l"], -10)),
                              image(s.colour("surface"), "UI/Common/button_pill", sliced=True, raycast=True),
                              {"type": "Button"}], [
            node("BgGray", [stretch(), image(s.colour("divider"), "UI/Common/button_pill", sliced=True)]),
            node("BgColor", [stretch(), image(s.colour("accentSun"), "UI/Common/button_pill", sliced=True)], active=False),
            node("Icon", [rect((0, 0.5), size=(60, 60), position=(50, 0)), image(s.colour("textStrong"), "UI/Icons/play")]),
            node("Label", [rect((0, 0.5), pivot=(0, 0.5), size=(80, 60), position=(84, 8)),
                           text("x2", s.type["caption"] - 6, s.colour("textStrong"), "MiddleLeft")]),
            node("ProgressText", [rect((0, 0.5), pivot=(0, 0.5), size=(110, 40), position=(84, -26)),
                                  text("0/10", s.type["caption"] - 16, s.colour("textMuted"), "MiddleLeft")]),
        ], active=False),
        node("SingleRewardTip", [rect((1, 0), pivot=(1, 1), size=(220, 96), position=(-s.space["l"], -10)),
                                 image(s.colour("surface"), "UI/Common/button_pill", sliced=True)], active=False),
        node("Tip", [rect((0.5, 0), pivot=(0.5, 1), size=(820, 120), position=(0, -30)),
                     image(s.colour("toast"), "UI/Common/button_pill", sliced=True)],
             [node("TipText", [stretch((s.space["m"], 0, s.space["m"], 0)),
                               text("", s.type["caption"], s.colour("onPrimary"),
                                    best_fit=(s.type["caption"] - 10, s.type["caption"]))])], active=False),
    ])
    bomb_badge = node("bombNum", [rect((1, 1), pivot=(0.5, 0.5), size=(58, 58), position=(-12, -12)),
                                  image("#94999fFF", "UI/Common/circle")],
                      [node("Text", [stretch(), text("3", s.type["caption"] - 8, s.colour("onPrimary"))])])
    bomb = node("BombBG", [rect((1, 1), pivot=(1, 0), size=(150, 150), position=(-s.space["m"], s.space["s"]))], [
        node("bombBG", [rect(size=(170, 170)), image("#9a40ef66", "UI/Common/circle")], active=False),
        paint_button(s, "Bomb", ("bomb", "Icon"), (0, 0), anchor=(0.5, 0.5), size=130, colour=s.colour("accentCoral"),
                     icon_colour=s.colour("onPrimary"), children=[bomb_badge]),
        node("BombTip", [rect((1, 1), pivot=(1, 0), size=(640, 140), position=(0, 160)),
                         image(s.colour("toast"), "UI/Common/panel", sliced=True)], [
            node("Text", [stretch((s.space["m"], 0, 150, 0)), text("", s.type["caption"], s.colour("onPrimary"), "MiddleLeft")]),
            paint_button(s, "Close", ("close", "Icon"), (-70, 0), anchor=(1, 0.5), size=90, active=False),
        ], active=False),
    ], active=False)
    scroll = node("Scroll View", [
        rect((0, 0), (1, 0), pivot=(0.5, 0.5), size=(0, strip)),
        image(s.colour("clear"), raycast=True),
        {"type": "ScrollRect", "horizontal": True, "vertical": False, "movementType": "Elastic",
         "content": "Scroll View/Viewport/Content", "viewport": "Scroll View/Viewport"},
        {"type": "Scroller", "scrollDirection": "Horizontal", "spacing": 0, "padding": [s.space["s"], s.space["s"]]},
        {"type": "PaletteController"},
    ], [
        node("PaletteBg", [stretch(), image(s.colour("surface"))]),
        node("Border", [rect((0, 1), (1, 1), pivot=(0.5, 0), size=(0, 4)), image(s.colour("divider"))]),
        node("Viewport", [stretch(), {"type": "RectMask2D"}], [
            node("Content", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(1242, 0))]),
        ]),
        color_cell(s),
        bomb,
    ])
    loading = node("UILoadingFullScreen", [stretch(), image(s.colour("background"), raycast=True), {"type": "LoadingChecker"}], [
        node("Spinner", [rect(size=(168, 168), position=(0, 80)), image(s.colour("primary"), "UI/Icons/palette"),
                         {"type": "Loading"}]),
        node("NetTips", [rect(size=(900, 120), position=(0, -90)),
                         text("The picture is taking a while to load.", s.type["body"], s.colour("textMuted")),
                         {"type": "LocaliztionText", "id": 1247}],
             active=False),
        localised(button(s, "BackButton", "Back", s.colour("secondary"), s.colour("onSecondary"),
                         (420, s.shape["buttonHeight"]), (0, 420), active=False), 1249),
    ])
    return node("UIPaint", [stretch()], [
        node("TopPatch", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, top)), image(s.colour("surface"))]),
        node("BottomPatch", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 40)), image(s.colour("surface"))]),
        top_bar,
        scroll,
        node("SkipBt", [rect((0.5, 0), pivot=(0.5, 0), size=(300, 120), position=(0, strip + s.space["m"])),
                        image(s.colour("primary"), "UI/Common/button_pill", sliced=True, raycast=True),
                        {"type": "Button", "transition": "Scale", "pressedScale": 0.94}],
             [node("Icon", [rect(size=(84, 84)), image(s.colour("onPrimary"), "UI/Icons/fast_forward")])],
             active=False),
        loading,
    ])


def card_button(s, name, icon, colour, icon_colour):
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
        # Where a theme picture card puts the token price of an expired activity picture.
        node("subLR", [rect((1, 0), pivot=(1, 0), size=(200, 84), position=(-22, 22))], active=False),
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
                        card_button(s, "Restart", "replay", s.colour("secondary"), s.colour("onSecondary")),
                        card_button(s, "Delete", "delete", s.colour("secondary"), s.colour("onSecondary")),
                        card_button(s, "SaveBt", "download", s.colour("secondary"), s.colour("onSecondary")),
                        card_button(s, "ShareBt", "share", s.colour("primary"), s.colour("onPrimary")),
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


def bomb_purchase(s):
    """The bomb shop: a panel over the painting page with a row of bomb packs and a close button."""
    width, height = 1060, 760
    return node("UIBombPurchase", [stretch(), image(s.colour("scrim"), raycast=True)], [
        node("purchaseBG", [rect(size=(width, height)), image(s.colour("surface"), "UI/Common/panel", sliced=True,
                                                               raycast=True)], [
            node("Text", [rect((0.5, 1), pivot=(0.5, 1), size=(width - 260, 140), position=(0, -30)),
                          text("", s.type["title"], s.colour("textStrong"), best_fit=(s.type["body"], s.type["title"]))]),
            node("btnCloseBG", [rect((1, 1), pivot=(0.5, 0.5), size=(120, 120), position=(-80, -80))], [
                node("btnClose", [stretch(), image(s.colour("clear"), raycast=True),
                                  {"type": "Button", "transition": "Scale", "pressedScale": 0.9}],
                     [node("Icon", [rect(size=(72, 72)), image(s.colour("textMuted"), "UI/Icons/close")])]),
            ]),
        ]),
        node("Scoller", [rect(size=(1056, 460), position=(0, -70)), {"type": "RectMask2D"}], [
            node("Content", [stretch()]),
        ]),
    ])


def bomb_purchase_cell(s):
    """One bomb pack: its picture and count, and a buy button with a price or a video mark."""
    return node("BombPurchaseCell", [rect(size=(320, 440))], [
        node("imgBG", [stretch(), image(s.colour("background"), "UI/Common/panel", sliced=True)]),
        node("imgIcon", [rect(size=(150, 150), position=(0, 90)), image(s.colour("accentCoral"), "UI/Icons/bomb")]),
        node("textBombNum", [rect(size=(280, 70), position=(0, -20)), text("x1", s.type["title"], s.colour("textStrong"))]),
        node("imgFlag", [rect((0, 1), pivot=(0, 1), size=(140, 56), position=(10, -10)),
                         image(s.colour("accentCoral"), "UI/Common/Flag", sliced=True)],
             [node("Text", [stretch(), text("HOT", 30, s.colour("onPrimary")), {"type": "LocaliztionText", "id": 1251}])],
             active=False),
        node("btnPurcahse", [rect((0.5, 0), pivot=(0.5, 0), size=(260, 100), position=(0, 24)),
                             image("#db8fe9FF", "UI/Common/button_pill", sliced=True, raycast=True),
                             {"type": "Button", "transition": "Scale", "pressedScale": 0.94}], [
            node("imgMoney", [rect(size=(56, 56), position=(-60, 0)), image(s.colour("accentSun"), "UI/Icons/star")]),
            node("textMoneyNum", [rect(size=(120, 70), position=(30, 0)), text("0", s.type["body"], s.colour("onPrimary"))]),
            node("imgAdIcon", [rect(size=(64, 64)), image(s.colour("onPrimary"), "UI/Icons/play")], active=False),
        ]),
        node("imgAdsNum", [rect((1, 0), pivot=(0.5, 0.5), size=(56, 56), position=(-30, 120)),
                           image(s.colour("accentCoral"), "UI/Common/circle")],
             [node("textAdsNum", [stretch(), text("3", s.type["caption"] - 8, s.colour("onPrimary"))])], active=False),
    ])


def bomb_effect(s):
    """The burst where a bomb was dropped: a ring that grows and fades."""
    return node("BombEffect", [rect(size=(360, 360))], [
        node("Ring", [stretch(), image("#9a40efAA", "UI/Common/ring")]),
        node("Core", [rect(size=(160, 160)), image("#db8fe9CC", "UI/Common/circle")]),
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


def settings_switch_row(s, name, label, text_id, icon, y):
    """One settings row: an icon, a label and a switch whose knob the page moves left or right."""
    width, height = 1020, 168
    return node(name, [rect((0.5, 1), pivot=(0.5, 1), size=(width, height), position=(0, y))], [
        node("Icon", [rect((0, 0.5), pivot=(0.5, 0.5), size=(76, 76), position=(60, 0)),
                      image(s.colour("primary"), "UI/Icons/" + icon)]),
        node("Label", [stretch((132, 0, 260, 0)), text(label, s.type["body"], s.colour("textStrong"), "MiddleLeft",
                                                        best_fit=(s.type["caption"], s.type["body"])),
                       {"type": "LocaliztionText", "id": text_id}]),
        node("knobBg", [rect((1, 0.5), pivot=(1, 0.5), size=(200, 100), position=(-16, 0)),
                        image("#D3D3D3FF", "UI/Common/button_pill", sliced=True, raycast=True),
                        {"type": "Button", "transition": "Scale", "pressedScale": 0.94}], [
            node("knob", [rect(size=(84, 84), position=(-45, 0)), image(s.colour("surface"), "UI/Common/circle")]),
        ]),
        node("Line", [rect((0.5, 0), pivot=(0.5, 0), size=(width - 64, 3)), image(s.colour("divider"))]),
    ])


def settings_link_button(s, name, label, text_id, icon, y):
    """A settings row that opens a page or runs an action."""
    width, height = 1020, 148
    return node(name, [rect((0.5, 1), pivot=(0.5, 1), size=(width, height), position=(0, y)),
                       image(s.colour("secondary"), "UI/Common/button_pill", sliced=True, raycast=True),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.96}], [
        node("Icon", [rect((0, 0.5), pivot=(0.5, 0.5), size=(72, 72), position=(80, 0)),
                      image(s.colour("onSecondary"), "UI/Icons/" + icon)]),
        node("Text", [stretch((150, 0, 48, 0)), text(label, s.type["body"], s.colour("onSecondary"), "MiddleLeft",
                                                      best_fit=(s.type["caption"], s.type["body"])),
                      {"type": "LocaliztionText", "id": text_id}]),
    ])


def settings_page(s):
    """The settings sheet: four switches, three links, the cache button, the version line."""
    width, height = 1140, 1900
    rows = [("powerSaving", "Smooth animation (60 fps)", 521, "battery"),
            ("autoNextColor", "Next colour when one is done", 522, "palette"),
            ("autoScale", "Zoom in automatically", 523, "fast_forward"),
            ("hideCompletedCard", "Hide finished pictures", 524, "completed")]
    links = [("termBt", "Terms of use", 525, "info"), ("privacyBt", "Privacy policy", 526, "person"),
             ("adProvideBt", "Ad choices", 527, "notifications"), ("btnClearCache", "Clear cache", 528, "storage")]
    content = [settings_switch_row(s, name, label, text_id, icon, -i * 176)
               for i, (name, label, text_id, icon) in enumerate(rows)]
    top = -4 * 176 - s.space["m"]
    content += [settings_link_button(s, name, label, text_id, icon, top - i * 172)
                for i, (name, label, text_id, icon) in enumerate(links)]
    return node("UISettings", [stretch(), image(s.colour("scrim"), raycast=True)], [
        node("Panel", [rect(size=(width, height)), image(s.colour("background"), "UI/Common/panel", sliced=True,
                                                         raycast=True)], [
            node("Title", [rect((0.5, 1), pivot=(0.5, 1), size=(width - 360, 150), position=(0, -40)),
                           text("Settings", s.type["title"], s.colour("textStrong")),
                           {"type": "LocaliztionText", "id": 520}]),
        ]),
        node("ScrollView", [stretch()], [
            node("Viewport", [rect(size=(width, height - 420), position=(0, 20))], [
                node("Content", [rect((0.5, 1), pivot=(0.5, 1), size=(width, 1500))], content),
            ]),
        ]),
        close_button(s, "btnClose", anchor=(0.5, 0.5), position=(width / 2 - 96, height / 2 - 96)),
        node("version", [rect(size=(width - 120, 80), position=(0, -height / 2 + 110)),
                         text("", s.type["caption"], s.colour("textMuted"), best_fit=(24, s.type["caption"]))]),
        node("Text", [rect(size=(width - 120, 70), position=(0, -height / 2 + 190)),
                      text("", s.type["caption"], s.colour("textMuted"))], active=False),
    ])


def grade_prompt(s):
    """The rating prompt: a title, five stars and a later button."""
    width, height = s.shape["dialogWidth"], 820
    star = 150
    stars = [node("star%d" % k, [rect(size=(star, star), position=((k - 3) * (star + 24), 0)),
                                 image("#343434FF", "UI/Icons/star", raycast=True),
                                 {"type": "Button", "transition": "Scale", "pressedScale": 0.9}])
             for k in range(1, 6)]
    return node("UIGrade", [stretch(), image(s.colour("scrim"), raycast=True)], [
        panel_with_shadow(s, (width, height)),
        node("Content", [rect(size=(width, height)),
                         image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True)], [
            badge(s, "favorite"),
            node("title", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 180), position=(0, -140)),
                           text("", s.type["title"], s.colour("textStrong"),
                                best_fit=(s.type["body"], s.type["title"]))]),
            # A violet strip: a lit star is white, an unlit one dark.
            node("stars", [rect(size=(5 * star + 4 * 24 + 2 * s.space["m"], star + 2 * s.space["xs"]), position=(0, -50)),
                           image(s.colour("accentLilac"), "UI/Common/button_pill", sliced=True)], stars),
            button(s, "btnCancel", "Later", s.colour("secondary"), s.colour("onSecondary"),
                   (width - 4 * s.space["l"], s.shape["buttonHeight"]), (0, s.space["l"])),
        ]),
    ])


# ---- Rewards: the free pictures, the token store, the mail popup ----

FREE_COLOUR = "#E80169FF"  # the card's FREE flag and everything about the day's free picture
TOKEN_PILL = "#DB8FE9FF"   # the price pill, as in the bomb shop


def res_icon(s):
    """The countdown badge that waits beside the New category while today's free picture is new: a
    small pill with the time left until midnight; the manager adds its countdown in code."""
    return node("resIcon", [rect(size=(176, 52))], [
        node("Bg", [stretch(), image(FREE_COLOUR, "UI/Common/button_pill", sliced=True)]),
        node("Text", [stretch((10, 0, 10, 0)), text("00:00:00", 30, s.colour("onPrimary"))]),
    ])


def restriction_cell(s):
    """The row that leads the New list while a picture is free today: an hourglass, the offer with its
    countdown, and an info mark; a tap explains the offer. The hidden timer keeps the countdown text.
    The list adds the cell's component and the cell its countdown, in code."""
    return node("RestrictionCell", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 71)), image(s.colour("clear"), raycast=True),
                                    {"type": "Button", "transition": "Scale", "pressedScale": 0.98}], [
        node("Bg", [stretch((40, 4, 40, 4)), image("#FFE3EEFF", "UI/Common/button_pill", sliced=True)]),
        node("left", [rect((0, 0.5), pivot=(0.5, 0.5), size=(44, 44), position=(40 + 48, 0)),
                      image(FREE_COLOUR, "UI/Icons/hourglass")]),
        node("Text", [stretch((40 + 96, 0, 40 + 80, 0)),
                      text("", 34, s.colour("textStrong"), "MiddleLeft", best_fit=(24, 34))]),
        node("Info", [rect((1, 0.5), pivot=(0.5, 0.5), size=(44, 44), position=(-40 - 48, 0)),
                      image(FREE_COLOUR, "UI/Icons/info")]),
        node("Timer", [rect(size=(0, 0))],
             [node("Label", [stretch(), text("", 10, s.colour("clear"))])]),
    ])


def time_free_popup(s):
    """What the day's free picture is: a title, a description and one button; the close button too."""
    width, height = s.shape["dialogWidth"], 900
    return node("UITimeFree", [stretch(), image(s.colour("scrim"), raycast=True)], [
        panel_with_shadow(s, (width, height)),
        node("Window", [rect(size=(width, height)), image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True)], [
            badge(s, "hourglass"),
            node("Title", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 130), position=(0, -140)),
                           text("", s.type["title"], s.colour("textStrong"), best_fit=(s.type["body"], s.type["title"]))]),
            node("textDescribe", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 330), position=(0, -290)),
                                  text("", s.type["body"], s.colour("textMuted"), best_fit=(s.type["caption"], s.type["body"]))]),
            node("CertainButton", [rect((0.5, 0), pivot=(0.5, 0), size=(width - 4 * s.space["l"], s.shape["buttonHeight"]),
                                        position=(0, s.space["l"])),
                                   image(s.colour("primary"), "UI/Common/button_pill", sliced=True, raycast=True),
                                   {"type": "Button", "transition": "Scale", "pressedScale": 0.94}],
                 [node("text", [stretch((24, 0, 24, 0)), text("OK", s.type["button"], s.colour("onPrimary"))])]),
            close_button(s, "CloseBt"),
        ]),
    ])


STORE_WIDTH = 1040  # the items' width inside the list


def token_pill(s, name, size, anchor, pivot, position, colour, label="0", icon_colour=None, active=True):
    """A pill with the token star and a number: the price on a buy button, the balance on the bar."""
    return node(name, [rect(anchor, pivot=pivot, size=size, position=position),
                       image(colour, "UI/Common/button_pill", sliced=True, raycast=True)], [
        node("tokenImg", [rect((0, 0.5), pivot=(0, 0.5), size=(60, 60), position=(28, 0)),
                          image(icon_colour or s.colour("accentSun"), "UI/Icons/star")]),
        node("tokenText", [stretch((28 + 60 + 8, 0, 28, 0)), text(label, s.type["body"], s.colour("onPrimary"),
                                                                  best_fit=(s.type["caption"], s.type["body"]))]),
    ], active)


def store_item_parts(s, buy_anchor, buy_pivot, buy_position):
    """The parts both item layouts share: the price button, the owned mark and the corner flag."""
    buy = token_pill(s, "buyButton", (300, 120), buy_anchor, buy_pivot, buy_position, TOKEN_PILL)
    buy["components"].append({"type": "Button", "transition": "Scale", "pressedScale": 0.94})
    own = node("ownImg", [rect(buy_anchor, pivot=buy_pivot, size=(300, 120), position=buy_position),
                          image(s.colour("accentMint"), "UI/Common/button_pill", sliced=True)], [
        node("check", [rect((0, 0.5), pivot=(0, 0.5), size=(60, 60), position=(28, 0)),
                       image(s.colour("textStrong"), "UI/Icons/check")]),
        node("ownText", [stretch((28 + 60 + 8, 0, 28, 0)), text("Owned", s.type["body"], s.colour("textStrong"),
                                                                best_fit=(s.type["caption"], s.type["body"]))]),
    ], active=False)
    flag = corner_flag(s, "flag", "#FF7D1D", "NEW")
    flag["children"][-1]["name"] = "flagText"
    return [buy, own, flag]


def store_grid_item(s):
    """A store item in a grid or promotion section: icon at the top, the description, the price."""
    return node("StoreGridItem", [rect(size=(500, 600))], [
        node("bg", [stretch(), image(s.colour("background"), "UI/Common/panel", sliced=True)]),
        node("icon", [rect((0.5, 1), pivot=(0.5, 1), size=(240, 240), position=(0, -48)), image("#FFFFFFFF")]),
        node("description", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(-48, 130), position=(0, 176)),
                             text("", s.type["body"], s.colour("textStrong"), best_fit=(s.type["caption"], s.type["body"]))]),
    ] + store_item_parts(s, (0.5, 0), (0.5, 0), (0, 36)))


def store_bar_item(s):
    """A store item in a bar section: icon on the left, the description, the price on the right."""
    return node("StoreBarItem", [rect(size=(STORE_WIDTH, 300))], [
        node("bg", [stretch(), image(s.colour("background"), "UI/Common/panel", sliced=True)]),
        node("icon", [rect((0, 0.5), pivot=(0.5, 0.5), size=(240, 240), position=(40 + 120, 0)), image("#FFFFFFFF")]),
        node("description", [stretch((40 + 240 + 40, 20, 40 + 300 + 40, 20)),
                             text("", s.type["body"], s.colour("textStrong"), "MiddleLeft",
                                  best_fit=(s.type["caption"], s.type["body"]))]),
    ] + bar_parts(s))


def bar_parts(s):
    """The bar's price on the right, and its flag in the top-right corner, clear of the icon."""
    buy, own, flag = store_item_parts(s, (1, 0.5), (1, 0.5), (-40, -28))
    flag["components"][0] = rect((1, 1), pivot=(1, 1), size=(120, 64), position=(-18, -18))
    return [buy, own, flag]


def store_section(s, name):
    """A section of the store: its title over its items, laid out by the section in code."""
    grid = {"type": "GridLayoutGroup", "cellSize": [500, 600], "spacing": [40, 40], "constraint": "FixedColumnCount",
            "constraintCount": 2, "startCorner": "UpperLeft", "childAlignment": "UpperLeft"}
    return node(name, [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 0))], [
        node("viewRoot", [rect((0.5, 1), pivot=(0.5, 1), size=(STORE_WIDTH, 0))], [
            node("titleText", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 100)),
                               text("", s.type["title"], s.colour("textStrong"), "MiddleLeft")]),
            node("itemRoot", [rect((0.5, 1), pivot=(0.5, 1), size=(STORE_WIDTH, 4000), position=(0, -110)), grid]),
        ]),
    ])


def store_grid_view(s):
    return store_section(s, "StoreGridView")


def store_bar_view(s):
    return store_section(s, "StoreBarView")


def game_store(s):
    """The token store: a tall sheet with its title, the balance on the left, the close button on the
    right and the list of sections under them."""
    header = 200
    return node("UIGameStore", [stretch(), image(s.colour("scrim"), raycast=True)], [
        node("Panel", [stretch((40, 120, 40, 120)), image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True)]),
        node("Title", [rect((0.5, 1), pivot=(0.5, 1), size=(560, header), position=(0, -120)),
                       text("", s.type["title"], s.colour("textStrong"), best_fit=(s.type["body"], s.type["title"]))]),
        node("TokenBar", [rect((0, 1), pivot=(0, 0.5), size=(260, 104), position=(40 + s.space["m"], -120 - header / 2)),
                          image(s.colour("secondary"), "UI/Common/button_pill", sliced=True), {"type": "TokenBar"}], [
            node("tokenImg", [rect((0, 0.5), pivot=(0, 0.5), size=(60, 60), position=(24, 0)), image("#FFBE3CFF", "UI/Icons/star")]),
            node("Text", [stretch((24 + 60 + 8, 0, 28, 0)),
                          text("0", s.type["body"], s.colour("onSecondary"), best_fit=(s.type["caption"], s.type["body"]))]),
        ]),
        close_button(s, "CloseButton", anchor=(1, 1), position=(-40 - s.space["m"] - 60, -120 - header / 2)),
        node("Divider", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-80, 3), position=(0, -120 - header)),
                         image(s.colour("divider"))]),
        node("ContentPanel", [stretch((40, 120 + 24, 40, 120 + header + 3)), image(s.colour("clear"), raycast=True),
                              {"type": "ScrollRect", "horizontal": False, "vertical": True, "movementType": "Elastic",
                               "content": "ContentPanel/Viewport/Content", "viewport": "ContentPanel/Viewport"},
                              {"type": "Scroller", "scrollDirection": "Vertical", "spacing": 40, "padding": [32, 48]},
                              {"type": "GameStoreController"}], [
            node("Viewport", [stretch(), {"type": "RectMask2D"}], [
                node("Content", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 0))]),
            ]),
        ]),
    ])


def receive_button(s, name, anchor, pivot, position, width):
    result = button(s, name, "Collect", s.colour("primary"), s.colour("onPrimary"), (width, s.shape["buttonHeight"]),
                    (0, 0))
    result["components"][0] = rect(anchor, pivot=pivot, size=(width, s.shape["buttonHeight"]), position=position)
    return localised(result, 273)


def email_popup(s):
    """The mail popup: a received picture (large for portrait pictures, else small with a line) or a
    received item (its icon, how many and, for the daily hint, a line), and a collect button."""
    width, height = s.shape["dialogWidth"], 1460
    loading = node("loading", [rect(size=(150, 150)), image(s.colour("textMuted")[:7] + "80", "UI/Icons/hourglass")])
    bottom = s.space["l"]
    button_width = width - 4 * s.space["l"]
    return node("UIEmailPopup", [stretch(), image(s.colour("scrim"), raycast=True), {"type": "UIEmailPopup"}], [
        node("content", [rect(size=(width, height))], [
            panel_with_shadow(s, (width, height)),
            # Cream, so a white picture stands out as a card of its own.
            node("Panel", [stretch(), image(s.colour("background"), "UI/Common/panel", sliced=True, raycast=True)], [
                badge(s, "gift"),
            ]),
            node("largeImage", [rect((0.5, 1), pivot=(0.5, 1), size=(560, 996), position=(0, -150)), raw_image()], [
                loading,
                receive_button(s, "btnLargeReceive", (0.5, 0), (0.5, 1), (0, -40), button_width),
            ], active=False),
            node("smallImage", [rect((0.5, 1), pivot=(0.5, 1), size=(760, 760), position=(0, -150)), raw_image()],
                 [loading], active=False),
            node("card", [stretch()], [
                node("smallCardDesc", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 150), position=(0, -940)),
                                       text("", s.type["title"], s.colour("textStrong"), best_fit=(s.type["body"], s.type["title"]))]),
                receive_button(s, "btnCardReceive", (0.5, 0), (0.5, 0), (0, bottom), button_width),
            ], active=False),
            node("item", [stretch()], [
                node("itemIcon", [rect((0.5, 1), pivot=(0.5, 0.5), size=(360, 360), position=(0, -460)),
                                  image("#FFFFFFFF", "UI/Common/icon_tips")]),
                node("itemNum", [rect((0.5, 1), pivot=(0.5, 0.5), size=(600, 130), position=(0, -760)),
                                 text("X1", s.type["headline"], s.colour("textStrong"))]),
                node("itemHintText", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 150), position=(0, -940)),
                                      text("A free hint for today. Happy painting!", s.type["body"], s.colour("textMuted"),
                                           best_fit=(s.type["caption"], s.type["body"])),
                                      {"type": "LocaliztionText", "id": 272}], active=False),
                receive_button(s, "btnItemReceive", (0.5, 0), (0.5, 0), (0, bottom), button_width),
            ], active=False),
        ]),
    ])


# ---- The activity pages ----

ACC = "UI/Prefabs/Activity/AccumulationActivity/"
WON_GREEN = "#2F9E5BFF"
RED_DOT = "#FF4D4FFF"


def sliced_pill(colour, raycast=False):
    return image(colour, "UI/Common/button_pill", sliced=True, raycast=raycast)


def sliced_panel(colour, raycast=False):
    return image(colour, "UI/Common/panel", sliced=True, raycast=raycast)


def activity_toggle(s):
    """A day (or level) of an activity's toggle strip: the unselected look with its marker (open, all
    won, not open yet) and the selected look. The scroller gives it its width and the strip's height."""
    markers = [
        node("Point_Open_Normal", [rect((0.5, 0), size=(22, 22), position=(0, 26)), image(s.colour("textMuted"), "UI/Common/circle")]),
        node("Point_Open_GotAll", [rect((0.5, 0), size=(40, 40), position=(0, 26)), image(s.colour("textMuted"), "UI/Icons/check")],
             active=False),
        node("Point_NotOpen", [rect((0.5, 0), size=(36, 36), position=(0, 26)), image(s.colour("textMuted"), "UI/Icons/lock")],
             active=False),
    ]
    return node("AccActivityToggle", [rect(size=(204, 120)), image(s.colour("clear"), raycast=True),
                                      {"type": "Button", "transition": "Scale", "pressedScale": 0.94},
                                      {"type": "ActivityToggleCellView", "normalColor": "#7A7390FF",
                                       "activeColor": "#FF7A59FF"}], [
        node("Off", [stretch((8, 8, 8, 8)), sliced_pill(s.colour("surface"))], [
            node("Text", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-16, 60), position=(0, -6)),
                          text("7.3", s.type["body"], s.colour("textMuted"), best_fit=(s.type["caption"], s.type["body"]))]),
        ] + markers),
        node("On", [stretch((8, 8, 8, 8)), sliced_pill(s.colour("primary"))], [
            node("Text", [stretch((8, 0, 8, 0)),
                          text("7.3", s.type["title"], s.colour("onPrimary"), best_fit=(s.type["body"], s.type["title"]))]),
        ], active=False),
    ])


def lock_cover(s, size, position):
    """The locked look over a reward picture: a veil with a lock in a white disc."""
    return node("LockPanel", [rect(size=size, position=position), sliced_panel("#2B254052")], [
        node("LockImg", [rect(size=(112, 112)), image(s.colour("surface"), "UI/Common/circle")], [
            node("Icon", [rect(size=(68, 68)), image(s.colour("primary"), "UI/Icons/lock")]),
        ]),
    ])


def detail_card(s, name, picture, theme_tag=False):
    """One reward card of the accumulation panel: the picture on a white card under a frame, its lock,
    the line under it and, for a day that is over, the buy button in that line's place."""
    width, height = picture[0] + 40, picture[1] + 40
    up = 40
    children = [
        node("Back", [rect(size=(width, height), position=(0, up)), sliced_panel(s.colour("surface"))]),
        node("Card", [rect(size=picture, position=(0, up)), dict(image("#FFFFFFFF", "UI/Pictures/bitmap", raycast=True),
                                                                 preserveAspect=True),
                      {"type": "Button", "transition": "Scale", "pressedScale": 0.96}]),
        node("Mask", [rect(size=(width, height), position=(0, up)), image(s.colour("accentLilac"), "UI/Common/panel_frame",
                                                                          sliced=True)]),
        lock_cover(s, (width, height), (0, up)),
        node("Tips", [rect(size=(width + 60, 70), position=(0, up - height / 2 - 48)),
                      text("", s.type["caption"], s.colour("textMuted"), best_fit=(28, s.type["caption"]))]),
        node("BuyButton", [rect(size=(250, 84), position=(0, up - height / 2 - 48)), sliced_pill(s.colour("accentSun"), raycast=True),
                           {"type": "Button", "transition": "Scale", "pressedScale": 0.94}], [
            node("Icon", [rect((0, 0.5), pivot=(0, 0.5), size=(48, 48), position=(22, 0)), image(s.colour("textStrong"), "UI/Icons/star")]),
            node("Text", [stretch((76, 0, 20, 0)), text("", s.type["caption"], s.colour("textStrong"), best_fit=(26, s.type["caption"]))]),
        ], active=False),
    ]
    if theme_tag:
        children.insert(3, node("ThemeTag", [rect(size=(64, 64), position=(width / 2 - 34, up + height / 2 - 34)),
                                             image(s.colour("primary"), "UI/Common/circle")], [
            node("Icon", [rect(size=(40, 40)), image(s.colour("onPrimary"), "UI/Icons/palette")]),
        ]))
    return node(name, [rect(size=(width, height + 110)), {"type": "AccDetailCardItem", "lockColor": "#7A7390FF",
                                                            "unlockColor": WON_GREEN}], children)


def detail_normal_card(s):
    return detail_card(s, "Detail_NormalCardItem", (270, 270))


def detail_theme_card(s):
    return detail_card(s, "Detail_ThemeCardItem", (206, 330), theme_tag=True)


def detail_theme_square_card(s):
    return detail_card(s, "Detail_ThemeSquareCardItem", (270, 270), theme_tag=True)


def list_card(name):
    """The veil a theme picture card of the library puts over a reward whose day has not begun."""
    return lambda s: node(name, [stretch(), sliced_panel("#2B254052"), {"type": "AccListCardItem"}], [
        node("LockImg", [rect(size=(112, 112)), image(s.colour("surface"), "UI/Common/circle")], [
            node("Icon", [rect(size=(68, 68)), image(s.colour("primary"), "UI/Icons/lock")]),
        ]),
    ])


def tips_card(name, size):
    """The reward picture inside the accumulation banner."""
    return lambda s: node(name, [rect(size=size), {"type": "AccTipsCardItem"}], [
        node("CardMask", [stretch(), sliced_panel(s.colour("surface")), {"type": "RectMask2D"}], [
            node("Card", [stretch((10, 10, 10, 10)), dict(image("#FFFFFFFF", "UI/Pictures/bitmap"), preserveAspect=True)]),
        ]),
    ])


def level_marker(s, k):
    """A threshold of the panel's bar: its number in a lilac disc, and the star that replaces it once
    reached."""
    return [
        node("Level%dRoot" % k, [rect((0.5, 0), size=(104, 104)), image(s.colour("surface"), "UI/Common/circle")], [
            node("Ring", [rect(size=(104, 104)), image(s.colour("accentLilac"), "UI/Common/ring")]),
            node("Text", [stretch(), text(str(k), s.type["body"], s.colour("onSecondary"))]),
        ]),
        node("Level%d" % k, [rect((0.5, 0), size=(112, 112)), image(s.colour("accentSun"), "UI/Common/circle")], [
            node("Icon", [rect(size=(72, 72)), image(s.colour("surface"), "UI/Icons/star")]),
        ], active=False),
    ]


def card_slot(s, k):
    return node("Card%d" % k, [rect((0.5, 0), size=(400, 440))], [
        node("BG", [stretch(), sliced_panel(s.colour("secondary"))]),
        node("Root", [rect(size=(10, 10), position=(0, 0))]),
    ])


def acc_detail(s):
    """The accumulation detail panel, over the whole screen: title, countdown and the row toggles at
    the top, the bar with its three markers and the reward cards beside it in the middle, the
    achievement, the tips line and the go-paint button at the bottom."""
    bar_height = 900
    bar = node("Bar", [rect(size=(40, bar_height), position=(0, -60)), sliced_pill("#FFFFFFFF")], [
        # Vertical: the panel sets the bar's kind (a template's "type" names the component).
        node("Progresser", [rect((0.5, 0), pivot=(0.5, 0), size=(40, 0)), sliced_pill(s.colour("primary")),
                            {"type": "MiniProgresser"}]),
    ] + [card_slot(s, k) for k in (1, 2, 3)] + [m for k in (1, 2, 3) for m in level_marker(s, k)])
    timer_text = lambda name, active=True: node(name, [stretch((96, 0, 24, 0)), {"type": "MiniTimer"}], [
        node("Text", [stretch(), text("00:00:00", s.type["body"], s.colour("onSecondary"))])], active=active)
    toggles = node("Toggles", [rect(size=(866, 120)), image(s.colour("clear"), raycast=True),
                               {"type": "ScrollRect", "horizontal": True, "vertical": False, "movementType": "Elastic",
                                "content": "AccActivityDetail/TimeTogglePanel/Toggles/Viewport/Content",
                                "viewport": "AccActivityDetail/TimeTogglePanel/Toggles/Viewport"},
                               {"type": "Scroller", "scrollDirection": "Horizontal", "spacing": 10, "padding": [10, 10]},
                               {"type": "ScrollToggleController"}], [
        node("Viewport", [stretch(), {"type": "RectMask2D"}], [
            node("Content", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0))]),
        ]),
    ])
    achievement = node("Achievement", [rect(size=(940, 120), position=(0, -616)), sliced_pill("#FFFFFFCC")], [
        node("Img", [rect((0, 0.5), size=(96, 96), position=(70, 0)), image("#FFFFFFFF", "UI/Pictures/bitmap_round", raycast=True),
                     {"type": "Button", "transition": "Scale", "pressedScale": 0.9}]),
        node("Name", [rect((0, 0.5), pivot=(0, 0.5), size=(440, 100), position=(136, 0)),
                      text("", s.type["body"], s.colour("textStrong"), "MiddleLeft", best_fit=(s.type["caption"], s.type["body"]))]),
        node("ProgresserPanel", [rect((1, 0.5), pivot=(1, 0.5), size=(300, 80), position=(-40, 0))], [
            node("Track", [rect((0, 0.5), pivot=(0, 0.5), size=(170, 24)), sliced_pill(s.colour("secondary"))], [
                node("Progresser", [rect((0, 0.5), pivot=(0, 0.5), size=(0, 24)), sliced_pill(s.colour("accentMint")),
                                    {"type": "MiniProgresser"}]),
            ]),
            node("Tips", [rect((1, 0.5), pivot=(1, 0.5), size=(120, 80)),
                          text("0/0", s.type["body"], s.colour("textStrong"), "MiddleRight")]),
        ]),
    ])
    go_paint = node("GoToPaintButton", [rect(size=(640, s.shape["buttonHeight"]), position=(0, -900)),
                                        sliced_pill(s.colour("primary"), raycast=True),
                                        {"type": "Button", "transition": "Scale", "pressedScale": 0.94}], [
        node("Icon", [rect((0, 0.5), pivot=(0, 0.5), size=(84, 84), position=(56, 0)), image(s.colour("onPrimary"), "UI/Icons/brush")]),
        node("Text", [stretch((150, 0, 56, 0)), text("", s.type["button"], s.colour("onPrimary"), best_fit=(s.type["body"], s.type["button"]))]),
    ])
    return node("AccActivityDetail", [stretch(), {"type": "AccActivityDetail"}], [
        node("ShowBg", [stretch(), image("#FFFFFFFF", "UI/Activity/AccumulationActivity/showBG", raycast=True)]),
        node("Title", [rect(size=(860, 140), position=(0, 972)),
                       text("", s.type["headline"], s.colour("textStrong"), best_fit=(s.type["title"], s.type["headline"]))]),
        close_button(s, "CloseButton", anchor=(1, 1), position=(-100, -132)),
        node("TimerPanel", [rect(size=(460, 88), position=(0, 856)), sliced_pill(s.colour("secondary"))], [
            node("Icon", [rect((0, 0.5), pivot=(0, 0.5), size=(60, 60), position=(30, 0)), image(s.colour("onSecondary"), "UI/Icons/timer")]),
            timer_text("Timer"),
            timer_text("RookieTimer", active=False),
        ]),
        node("TimeTogglePanel", [rect(size=(1100, 130), position=(0, 734))], [toggles]),
        node("ContentPanel", [rect(size=(1242, 1180), position=(0, 60))], [bar]),
        achievement,
        node("Tips", [rect(size=(1040, 110), position=(0, -750)),
                      text("", s.type["body"], s.colour("textStrong"), best_fit=(s.type["caption"], s.type["body"]))]),
        go_paint,
    ], active=False)


def acc_suspension(s):
    """The accumulation activity's floating entry at the right of the library: a gift button with a
    red dot of won pictures not painted yet, the day's progress and the time left."""
    return node("AccActivitySuspension", [rect((1, 1), size=(250, 320), position=(-150, -890)),
                                          {"type": "AccActivitySuspension", "hidePos": [150, -890], "showPos": [-150, -890],
                                           "showCurve": 8, "hideCurve": 7}], [
        node("Shadow", [rect((0.5, 1), pivot=(0.5, 1), size=(212 + 96, 212 + 96), position=(0, 30)),
                        image("#FFFFFFFF", "UI/Common/panel_shadow", sliced=True)]),
        node("EnterButton", [rect((0.5, 1), pivot=(0.5, 1), size=(212, 212)), sliced_panel(s.colour("primary"), raycast=True),
                             {"type": "Button", "transition": "Scale", "pressedScale": 0.92}], [
            node("Icon", [rect(size=(132, 132), position=(0, 6)), image(s.colour("onPrimary"), "UI/Icons/gift")]),
            node("RedDot", [rect((1, 1), size=(76, 76), position=(-12, -12)), image(RED_DOT, "UI/Common/circle"),
                            {"type": "MiniRedDot"}], [
                node("Ring", [stretch(), image(s.colour("surface"), "UI/Common/ring_thin")]),
                node("Text", [stretch(), text("0", s.type["caption"], s.colour("onPrimary"))]),
            ], active=False),
        ]),
        node("ProgressBG", [rect((0.5, 1), pivot=(0.5, 1), size=(196, 30), position=(0, -226)), sliced_pill(s.colour("accentLilac"))], [
            node("Bar", [rect((0, 0.5), pivot=(0, 0.5), size=(0, 30)), sliced_pill(s.colour("accentSun")), {"type": "MiniProgresser"}]),
        ]),
        node("Timer", [rect((0.5, 1), pivot=(0.5, 1), size=(246, 60), position=(0, -262)), sliced_pill(s.colour("toast")),
                       {"type": "MiniTimer"}], [
            node("Text", [stretch((12, 0, 12, 0)), text("00:00:00", s.type["caption"], s.colour("onPrimary"),
                                                        best_fit=(26, s.type["caption"]))]),
        ]),
    ])


TOKEN_COLOUR = "#FFBE3CFF"


def token_label(s, name, size, anchor, pivot, position, colour, label_colour, active=True, raycast=False):
    """A pill with the token star and a number: a theme's price, a picture's price, the balance."""
    return node(name, [rect(anchor, pivot=pivot, size=size, position=position),
                       image(colour, "UI/Common/button_pill", sliced=True, raycast=raycast)], [
        node("tokenImg", [rect((0, 0.5), pivot=(0, 0.5), size=(size[1] - 40, size[1] - 40), position=(20, 0)),
                          image(TOKEN_COLOUR, "UI/Icons/star")]),
        node("Text", [stretch((size[1] - 12, 0, 20, 0)),
                      text("0", s.type["body"], label_colour, best_fit=(s.type["caption"], s.type["body"]))]),
    ], active)


def token_cost_item(s):
    """The price of an expired activity picture, put by its card in the card's corner."""
    return token_label(s, "TokenCostItem", (200, 84), (0.5, 0.5), (0.5, 0.5), (0, 0), s.colour("textStrong"),
                       s.colour("onPrimary"))


def theme_cell(s, name, scale=1.0):
    """One theme of the theme list (and the main menu's featured theme): its list image, its name and
    line, the share of its pictures painted (or the finished mark), a token flag or the dates of the
    activity that runs it."""
    height = round(588 * scale)
    x = 48
    image_height = round(380 * scale)
    flag = corner_flag(s, "TokenFlag", TOKEN_COLOUR, "")
    flag["children"] = [node("icon", [rect(size=(44, 44)), image("#FFFFFFFF", "UI/Icons/star"),
                                      {"type": "LayoutElement", "preferredWidth": 44, "preferredHeight": 44}])]
    flag["components"][0] = rect((0, 1), pivot=(0, 1), size=(100, 64), position=(x + 18, -24))
    activity = corner_flag(s, "ActivityFlag", "#FF7D1D", "")
    activity["components"][0] = rect((0, 1), pivot=(0, 1), size=(200, 64), position=(x + 18, -24))
    activity["children"][-1]["components"][1]["fontSize"] = 34
    return node(name, [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, height)), image(s.colour("clear"), raycast=True),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.98}], [
        node("Card", [stretch((x, 12, x, 12)), image(s.colour("surface"), "UI/Common/panel", sliced=True)]),
        node("Content", [rect((0.5, 1), pivot=(0.5, 1), size=(1146, image_height), position=(0, -12)),
                         {"type": "RawImage", "color": "#FFFFFFFF", "raycastTarget": False}]),
        node("Name", [rect((0, 0), pivot=(0, 0), size=(700, 80), position=(x + s.space["m"], 92)),
                      text("", s.type["title"] - 6, s.colour("textStrong"), "MiddleLeft", best_fit=(s.type["body"], s.type["title"] - 6))]),
        node("Description", [rect((0, 0), pivot=(0, 0), size=(700, 60), position=(x + s.space["m"], 36)),
                             text("", s.type["caption"], s.colour("textMuted"), "MiddleLeft", best_fit=(28, s.type["caption"]))]),
        node("Progress", [rect((1, 0), pivot=(1, 0), size=(330, 60), position=(-x - s.space["m"], 64))], [
            node("Bg", [rect((0, 0.5), pivot=(0, 0.5), size=(210, 24)), image(s.colour("secondary"), "UI/Common/button_pill", sliced=True)]),
            node("Fill", [rect((0, 0.5), pivot=(0, 0.5), size=(210, 24)),
                          {"type": "Image", "color": s.colour("primary"), "sprite": "UI/Common/button_pill",
                           "imageType": "Filled", "raycastTarget": False}]),
            node("Text", [rect((1, 0.5), pivot=(1, 0.5), size=(110, 60)), text("0%", s.type["caption"], s.colour("onSecondary"), "MiddleRight")]),
        ]),
        node("Finish", [rect((1, 0), pivot=(1, 0), size=(84, 84), position=(-x - s.space["m"], 52)),
                        image("#3DBE6BFF", "UI/Common/completed")], active=False),
        flag,
        activity,
    ])


def theme_cell_normal(s):
    return theme_cell(s, "ThemeCell")


def theme_cell_wide(s):
    return theme_cell(s, "ThemeCell_ipad", 1.3)


def featured_theme_cell(s):
    return theme_cell(s, "ThemeCell1")


def featured_theme_cell_wide(s):
    return theme_cell(s, "ThemeCell1_ipad", 1.3)


def theme_toggle(s, name, y):
    """The two-button toggle with its sliding highlight (the pages' labels are set in code)."""
    toggle_width, toggle_height = 760, 128
    half = toggle_width / 4
    return node(name, [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 150), position=(0, y))], [
        node("ToggleBG", [rect(size=(toggle_width, toggle_height)),
                          image(s.colour("secondary"), "UI/Common/button_pill", sliced=True)], [
            node("ToggleOn", [rect(size=(toggle_width / 2 - 12, toggle_height - 16), position=(-half, 0)),
                              image(s.colour("primary"), "UI/Common/button_pill", sliced=True)]),
            node("ToggleLayout", [stretch()], [
                node("Normal", [rect(size=(toggle_width / 2, toggle_height), position=(-half, 0)),
                                image(s.colour("clear"), raycast=True), {"type": "Button"}],
                     [node("Text", [stretch(), text("Themes", s.type["body"], s.colour("onPrimary"))])]),
                node("Theme", [rect(size=(toggle_width / 2, toggle_height), position=(half, 0)),
                               image(s.colour("clear"), raycast=True), {"type": "Button"}],
                     [node("Text", [stretch(), text("Events", s.type["body"], s.colour("textMuted"))])]),
            ]),
        ]),
    ])


def ui_accumulation(s):
    return node("UIAccumulation", [stretch()], [acc_suspension(s), acc_detail(s)])


def banner_base(s, name, size, components):
    """A banner above the tab bar: its shadow and white card, sliding as one box."""
    return node(name, [rect((0.5, 0), size=size, position=(0, 460))] + components, [
        node("Shadow", [rect(size=(size[0] + 192, size[1] + 192), position=(0, -18)),
                        image("#FFFFFFFF", "UI/Common/panel_shadow", sliced=True)]),
        node("Panel", [stretch(), sliced_panel(s.colour("surface"), raycast=True)]),
    ])


def small_close(s, name, position):
    return node(name, [rect((1, 1), size=(88, 88), position=position), image(s.colour("secondary"), "UI/Common/circle", raycast=True),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.9}], [
        node("Icon", [rect(size=(52, 52)), image(s.colour("onSecondary"), "UI/Icons/close")]),
    ])


def acc_tips_popup(s):
    """The accumulation banner: the next reward picture on the left; on the right either the won look
    (a line and a go-see label) or the progress look (a line, a bar and the count)."""
    size = (1140, 300)
    body = banner_base(s, "AccActivityTips", size, [{"type": "AccActivityTips"}])
    body["children"] += [
        node("EnterButton", [stretch(), image(s.colour("clear"), raycast=True), {"type": "Button"}]),
        node("CardRoot", [rect((0, 0.5), size=(10, 10), position=(160, 0))]),
        node("GotPanel", [stretch((300, 30, 130, 30))], [
            node("Text", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 120)),
                          text("", s.type["title"], s.colour("textStrong"), "MiddleLeft", best_fit=(s.type["body"], s.type["title"]))]),
            node("Enter", [rect((0, 0), pivot=(0, 0), size=(320, 96)), sliced_pill(s.colour("primary"))], [
                node("Text", [stretch((20, 0, 20, 0)), text("", s.type["body"], s.colour("onPrimary"), best_fit=(s.type["caption"], s.type["body"]))]),
            ]),
        ], active=False),
        node("ProgressPanel", [stretch((300, 30, 130, 30))], [
            node("TipsText", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 130)),
                              text("", s.type["body"], s.colour("textStrong"), "MiddleLeft", best_fit=(s.type["caption"], s.type["body"]))]),
            node("ProgressBG", [rect((0, 0), pivot=(0, 0), size=(500, 36), position=(0, 30)), sliced_pill(s.colour("secondary"))], [
                node("Bar", [rect((0, 0.5), pivot=(0, 0.5), size=(0, 36)), sliced_pill(s.colour("primary")), {"type": "MiniProgresser"}]),
            ]),
            node("ProgressText", [rect((1, 0), pivot=(1, 0), size=(180, 96)),
                                  text("0/0", s.type["title"], s.colour("onSecondary"), "MiddleRight")]),
        ], active=False),
        small_close(s, "CloseButton", (-56, -56)),
    ]
    return node("AccActivityTipsPop", [stretch(), {"type": "AccActivityTipsPop"}], [body])


def flop_tips_popup(s):
    """The card-flop banner: one line about the flip chances, and for the video tip a play button."""
    size = (1140, 220)
    body = banner_base(s, "TipRoot", size, [image(s.colour("clear"), raycast=True), {"type": "Button"}])
    body["children"] += [
        node("Icon", [rect((0, 0.5), size=(132, 132), position=(110, 0)), image(s.colour("accentCoral"), "UI/Common/circle")], [
            node("Glyph", [rect(size=(84, 84)), image(s.colour("onPrimary"), "UI/Icons/star")]),
        ]),
        node("DescText", [stretch((210, 24, 360, 24)),
                          text("", s.type["body"], s.colour("textStrong"), "MiddleLeft", best_fit=(s.type["caption"], s.type["body"]))]),
        node("BtnAds", [rect((1, 0.5), pivot=(1, 0.5), size=(200, 110), position=(-130, 0)), sliced_pill(s.colour("accentSun"), raycast=True),
                        {"type": "Button", "transition": "Scale", "pressedScale": 0.94}], [
            node("Icon", [rect(size=(76, 76)), image(s.colour("textStrong"), "UI/Icons/play")]),
        ], active=False),
        small_close(s, "BtnClose", (-56, -56)),
    ]
    return node("UIFlopActivityTipsPop", [stretch(), {"type": "UIFlopActivityTipsPop"}], [body])


def token_bar(s, position):
    """The player's token balance, kept current by its component."""
    bar = token_label(s, "TokenBar", (260, 104), (1, 1), (1, 0.5), position, s.colour("secondary"), s.colour("onSecondary"))
    bar["components"].append({"type": "TokenBar"})
    return bar


def theme_list_page(s):
    """The theme list: the title and the balance, the toggle between common and activity themes, and
    the two pages of theme cells."""
    header = library_header(s, "Themes", settings=False)
    header["children"][0]["components"].append({"type": "LocaliztionText", "id": 86})
    header["children"].append(token_bar(s, (-s.space["l"], 0)))
    header["children"][-1]["components"][0] = rect((1, 0.5), pivot=(1, 0.5), size=(260, 104), position=(-s.space["l"], 0))
    return node("UITheme", [stretch(), image(s.colour("background"), raycast=True)], [
        header,
        theme_toggle(s, "TopBar_Theme", -240),
        node("HorPageController", [stretch((0, 0, 0, LIBRARY_TOP + 3))], [
            node("Container", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0))]),
        ]),
    ])


def round_back_button(s, name, position, anchor=(0, 1)):
    return node(name, [rect(anchor, pivot=(0.5, 0.5), size=(128, 128), position=position),
                       image(s.colour("surface"), "UI/Common/circle", raycast=True),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.9}],
                [node("Icon", [rect(size=(80, 80)), image(s.colour("textStrong"), "UI/Icons/arrow_back")])])


def theme_token_button(s, name, anchor, position):
    """The price of the rest of a token theme; a tap buys it."""
    result = token_label(s, name, (300, 120), anchor, (0.5, 0.5), position, s.colour("primary"),
                         s.colour("onPrimary"), active=False, raycast=True)
    result["components"].append({"type": "Button", "transition": "Scale", "pressedScale": 0.94})
    return result


def theme_page(s):
    """The theme page: the list of its parts and picture rows, and the header bar that slides in from
    above ("Part2StartPos") to the top ("Part2Destination") once the poster has scrolled away."""
    bar_height = 300
    return node("UIThemePage", [stretch(), image(s.colour("background"), raycast=True)], [
        node("List", [stretch(), image(s.colour("clear"), raycast=True),
                      {"type": "ScrollRect", "horizontal": False, "vertical": True, "movementType": "Elastic",
                       "content": "List/Viewport/Content", "viewport": "List/Viewport"},
                      {"type": "Scroller", "scrollDirection": "Vertical", "padding": [0, 120]}], [
            node("Viewport", [stretch(), {"type": "RectMask2D"}], [
                node("Content", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 0))]),
            ]),
        ]),
        node("Part2StartPos", [rect((0.5, 1), pivot=(0.5, 0), size=(10, 10), position=(0, bar_height + 200))]),
        node("Part2Destination", [rect((0.5, 1), pivot=(0.5, 0), size=(10, 10), position=(0, -bar_height / 2))]),
        node("Part2", [rect((0, 1), (1, 1), pivot=(0.5, 0.5), size=(0, bar_height), position=(0, bar_height + 200)),
                       image(s.colour("surface"), raycast=True)], [
            round_back_button(s, "BackBt", (s.space["l"] + 40, -bar_height / 2 + 20)),
            node("ThemeDescription", [stretch((s.space["l"] + 130, 20, 380, 20))], [
                node("Theme", [rect((0, 0.5), (1, 0.5), pivot=(0, 0.5), size=(0, 90), position=(0, 6)),
                               text("", s.type["title"], s.colour("textStrong"), "MiddleLeft", best_fit=(s.type["body"], s.type["title"]))]),
                node("Des", [rect((0, 0.5), (1, 0.5), pivot=(0, 0.5), size=(0, 60), position=(0, -64)),
                             text("", s.type["caption"], s.colour("textMuted"), "MiddleLeft", best_fit=(28, s.type["caption"]))]),
            ]),
            theme_token_button(s, "TokenButton", (1, 1), (-203, -415)),
            node("Divider", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 3)), image(s.colour("divider"))]),
        ]),
        token_bar(s, (-s.space["l"], -110)),
    ])


def theme_poster(s, name, height):
    """The theme page's poster: the theme's picture ("Normal", "Wide" on tablets) and a back button."""
    return node(name, [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, height))], [
        node("Normal", [rect((0.5, 1), pivot=(0.5, 1), size=(1242, 638)),
                        {"type": "RawImage", "color": "#FFFFFFFF", "raycastTarget": False}]),
        node("Wide", [rect((0.5, 1), pivot=(0.5, 1), size=(1342, 802)),
                      {"type": "RawImage", "color": "#FFFFFFFF", "raycastTarget": False}], active=False),
        round_back_button(s, "BackBt", (s.space["l"] + 40, -150)),
    ])


def theme_poster_normal(s):
    return theme_poster(s, "PosterImg", 638)


def theme_poster_wide(s):
    return theme_poster(s, "PosterImg1", 802)


def theme_title_part(s):
    """The theme's name under the poster, with the token button of a token theme."""
    return node("Part1", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 175))], [
        node("Theme", [rect((0, 0.5), pivot=(0, 0.5), size=(760, 120), position=(s.space["l"], 0)),
                       text("", s.type["headline"] - 8, s.colour("textStrong"), "MiddleLeft", best_fit=(s.type["title"], s.type["headline"] - 8))]),
        theme_token_button(s, "TokenButton", (1, 1), (-175, -72)),
    ])


def theme_line_part(s):
    return node("Line", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 5))], [
        node("Bar", [stretch((s.space["l"], 1, s.space["l"], 1)), image(s.colour("divider"))]),
    ])


def theme_description_part(s):
    return node("Description", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 250))], [
        node("Text", [stretch((s.space["l"], 20, s.space["l"], 20)),
                      text("", s.type["body"], s.colour("textMuted"), "UpperLeft", best_fit=(s.type["caption"], s.type["body"]))]),
    ])


def picture_selection_theme(s):
    """The theme picture popup: the action popup, framed by its code for square or portrait pictures."""
    popup = picture_selection(s)
    popup["name"] = "UIPictureSelectionTheme"
    return popup


def theme_recommend_pop(s):
    """The theme recommendation: the theme's poster with a close button and the button into its
    activity (or its theme page)."""
    width, height = 900, 1200
    def try_button(name, label_id, active):
        result = button(s, name, "Play", s.colour("primary"), s.colour("onPrimary"), (640, s.shape["buttonHeight"]), (0, 0))
        result["components"][0] = rect((0.5, 0), pivot=(0.5, 0.5), size=(640, s.shape["buttonHeight"]), position=(0, 0))
        result["active"] = active
        return localised(result, label_id)
    return node("ThemeRecommendPop", [stretch(), image(s.colour("scrim"), raycast=True), {"type": "ThemeRecommendPop"}], [
        node("ShowImage", [rect(size=(width, height)), image("#FFFFFFFF", raycast=True),
                           {"type": "Button", "transition": "Scale", "pressedScale": 0.99}], [
            close_button(s, "CloseButton", anchor=(1, 1), position=(-40, -40)),
            node("Try", [rect((0.5, 0), pivot=(0.5, 0.5), size=(640, 200), position=(0, 0))], [
                try_button("TryButton", 1233, False),
                try_button("TryButtonFlop", 1234, True),
                try_button("TryButtonClimbTower", 1234, False),
            ]),
        ]),
    ])


# The climb tower: its page (floating entry and detail panel), the rows and gift of the tower view,
# the three picture items and the reward popup. Heights match the view's code: rows of 800 with the
# left picture 330 above a row's bottom and the right one 400 higher, the gift cell 400 high.
TOWER = "UI/Prefabs/Activity/ClimbTower/"
TOWER_ROW = 800
TOWER_ITEM = 360
TOWER_ITEM_X = 280


def tower_entry(s):
    """The floating entry at the right edge of the main menu: the tower mark, the countdown and the
    progress bar. The code slides it between its shown and hidden places."""
    width, height = 240, 280
    return node("ClimbTowerSuspension", [rect((1, 1), pivot=(0.5, 0.5), size=(width, height), position=(-150, -830)),
                                         {"type": "ClimbTowerSuspension"}], [
        node("Shadow", [rect(size=(width + 96, height + 96), position=(0, -12)),
                        image("#FFFFFFFF", "UI/Common/panel_shadow", sliced=True)]),
        node("enterButton", [stretch(), image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True),
                             {"type": "Button", "transition": "Scale", "pressedScale": 0.94}], [
            node("Circle", [rect((0.5, 1), pivot=(0.5, 1), size=(130, 130), position=(0, -20)),
                            image(s.colour("primary"), "UI/Common/circle")], [
                node("Icon", [rect(size=(84, 84)), image(s.colour("onPrimary"), "UI/Icons/terrain")]),
            ]),
        ]),
        node("timer", [rect((0.5, 0), pivot=(0.5, 0), size=(width - 16, 52), position=(0, 62)),
                       text("00:00:00", s.type["caption"], s.colour("textStrong"),
                            best_fit=(s.type["caption"] - 10, s.type["caption"])), {"type": "MiniTimer"}]),
        node("progresser", [rect((0.5, 0), pivot=(0.5, 0), size=(width - 60, 26), position=(0, 28)),
                            image(s.colour("divider"), "UI/Common/button_pill", sliced=True)], [
            node("bar", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0)),
                         image(s.colour("accentMint"), "UI/Common/button_pill", sliced=True),
                         {"type": "MiniProgresser"}]),
        ]),
    ], active=False)


def tower_panel(s):
    """The detail panel: title and countdown, the theme achievement's medal, name and progress, and
    the tower view, whose list the code fills from its row and gift templates."""
    width, height = 1140, 1960
    header = 380
    root = "DetailClimbTowerInfo/Panel/ClimbTowerController"
    return node("DetailClimbTowerInfo", [stretch(), image(s.colour("scrim"), raycast=True),
                                         {"type": "DetailClimbTowerInfo"}], [
        panel_with_shadow(s, (width, height), (0, -40)),
        node("Panel", [rect(size=(width, height), position=(0, -40)),
                       image(s.colour("background"), "UI/Common/panel", sliced=True, raycast=True)], [
            node("Header", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, header))], [
                node("Title", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-320, 110), position=(0, -40)),
                               text("Climb Tower", s.type["headline"], s.colour("textStrong")),
                               {"type": "LocaliztionText", "id": 293}]),
                node("miniTimer", [rect((0.5, 1), pivot=(0.5, 1), size=(420, 64), position=(30, -150)),
                                   text("00:00:00", s.type["body"], s.colour("textMuted")), {"type": "MiniTimer"}], [
                    node("Icon", [rect((0, 0.5), pivot=(1, 0.5), size=(56, 56), position=(20, 0)),
                                  image(s.colour("textMuted"), "UI/Icons/hourglass")]),
                ]),
                node("Card", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(-2 * s.space["m"], 150), position=(0, 10)),
                              image(s.colour("surface"), "UI/Common/panel", sliced=True)]),
                node("btnAche", [rect((0, 0), pivot=(0.5, 0.5), size=(170, 170), position=(s.space["m"] + 100, 85)),
                                 image(s.colour("accentSun"), "UI/Common/circle", raycast=True),
                                 {"type": "Button", "transition": "Scale", "pressedScale": 0.92}], [
                    node("imgAcheIcon", [rect(size=(140, 140)), image("#FFFFFFFF")]),
                ]),
                node("textAcheName", [rect((0, 0), (1, 0), pivot=(0, 0.5), size=(-(s.space["m"] + 460), 100),
                                           position=(s.space["m"] + 210, 85)),
                                      text("", s.type["title"], s.colour("textStrong"), "MiddleLeft",
                                           best_fit=(s.type["caption"], s.type["title"]))]),
                node("imgProgressBg", [rect((1, 0), pivot=(1, 0.5), size=(210, 86), position=(-s.space["m"] - 30, 85)),
                                       image(s.colour("accentSky"), "UI/Common/button_pill", sliced=True)], [
                    node("textProgress", [stretch(), text("0/0", s.type["body"], s.colour("textStrong"))]),
                ]),
            ]),
            close_button(s, "btnClose", position=(-90, -90)),
            node("ClimbTowerController", [stretch((s.space["m"], s.space["m"], s.space["m"], header + s.space["s"])),
                                          image(s.colour("clear"), raycast=True),
                                          {"type": "ScrollRect", "horizontal": False, "vertical": True,
                                           "movementType": "Elastic", "content": root + "/Viewport/Container",
                                           "viewport": root + "/Viewport"},
                                          {"type": "Scroller", "scrollDirection": "Vertical", "spacing": 0},
                                          {"type": "ClimbTowerController"}], [
                node("Viewport", [stretch(), {"type": "RectMask2D"}], [
                    # The track climbs behind the pictures, the star in front of them.
                    node("Container", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 0))], [
                        node("imgProgressMask", [rect((0.5, 1), pivot=(0.5, 1), size=(100, 0), position=(0, -150)),
                                                 image(s.colour("accentLilac")[:7] + "80", "UI/Common/button_pill",
                                                       sliced=True)]),
                    ]),
                    node("StarTf", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 0))], [
                        node("imgStar", [rect((0.5, 1), pivot=(0.5, 0.5), size=(150, 150)),
                                         image(s.colour("accentSun"), "UI/Icons/star")]),
                    ]),
                ]),
            ]),
        ]),
    ], active=False)


def tower_page(s):
    """The climb-tower page: over the main menu, passing taps through where it shows nothing."""
    return node("UIClimbTower", [stretch()], [tower_entry(s), tower_panel(s)])


def tower_row(s):
    """A row of the tower view: the left picture low, the right one a step higher."""
    return node("ClimbTowerItemCell", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, TOWER_ROW)),
                                       {"type": "ClimbTowerCellView"}], [
        node("leftCard", [rect((0.5, 0), pivot=(0.5, 0.5), size=(TOWER_ITEM, TOWER_ITEM), position=(-TOWER_ITEM_X, 330))]),
        node("rightCard", [rect((0.5, 0), pivot=(0.5, 0.5), size=(TOWER_ITEM, TOWER_ITEM), position=(TOWER_ITEM_X, 730))]),
    ])


def tower_gift(s):
    """The gift at the top of the tower; it pulses while the bonuses are handed out."""
    return node("ClimbTowerItemCellGift", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 400)),
                                           {"type": "ClimbTowerGiftCellView"}], [
        node("Gift", [rect(size=(250, 250), position=(0, 60)), image(s.colour("accentCoral"), "UI/Common/circle"),
                      {"type": "BreathingAnimation"}], [
            node("Icon", [rect(size=(150, 150)), image(s.colour("onPrimary"), "UI/Icons/gift")]),
        ]),
    ])


def tower_item(s, name, size, frame):
    """One picture of the tower: its thumbnail on a card, the state flag in the corner, and the pointer
    towards the tower's middle (the left pointer on a left picture, the right one on a right picture)."""
    right_pointer = node("rightTriAngle", [rect((0, 0.5), pivot=(0.5, 0.5), size=(64, 64), position=(-26, 0)),
                                           image(frame, "UI/Icons/play")], active=False)
    right_pointer["rotation"] = [0, 0, 180]
    return node(name, [rect(size=size), image(frame, "UI/Common/panel", sliced=True, raycast=True),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.95},
                       {"type": "ClimbTowerCellItem"}], [
        node("Inner", [stretch((14, 14, 14, 14)), image(s.colour("surface"), "UI/Common/panel", sliced=True)]),
        node("rawImage", [stretch((28, 28, 28, 28)), {"type": "RawImage", "raycastTarget": False}]),
        node("Flag", [rect((1, 1), pivot=(0.5, 0.5), size=(104, 104), position=(-46, -46)),
                      image("#2B2540B3", "UI/Common/circle")], [
            node("imgFlag", [rect(size=(72, 72)), image(s.colour("onPrimary"), "UI/Common/ActivityLockFlag")]),
        ], active=False),
        node("leftTriangle", [rect((1, 0.5), pivot=(0.5, 0.5), size=(64, 64), position=(26, 0)),
                              image(frame, "UI/Icons/play")], active=False),
        right_pointer,
    ])


def tower_item_normal(s):
    return tower_item(s, "climbTower_NormalCardItem", (TOWER_ITEM, TOWER_ITEM), s.colour("primary"))


def tower_item_theme(s):
    return tower_item(s, "climbTower_ThemeCardItem", (280, 400), s.colour("accentSun"))


def tower_item_theme_square(s):
    return tower_item(s, "climbTower_ThemeSquareCardItem", (TOWER_ITEM, TOWER_ITEM), s.colour("accentSun"))


def tower_reward_popup(s):
    """The climb tower's reward: a large or small picture, or an item's icon with its count, the
    tower's achievement line and a collect button in each form."""
    width = s.shape["dialogWidth"]
    buttons_height = s.shape["buttonHeight"]
    bottom = s.space["l"]

    def form(name, height, body, describe, reward):
        return node(name, [rect(size=(width, height))], [
            panel_with_shadow(s, (width, height)),
            node("Panel", [stretch(), image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True)]),
            *body,
            node(describe, [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(-2 * s.space["l"], 150),
                                 position=(0, bottom + buttons_height + s.space["s"])),
                            text("", s.type["body"], s.colour("textStrong"),
                                 best_fit=(s.type["caption"], s.type["body"]))]),
            localised(button(s, reward, "Collect", s.colour("primary"), s.colour("onPrimary"),
                             (width - 4 * s.space["l"], buttons_height), (0, bottom)), 294),
        ], active=False)

    def picture(raw, size):
        return [node("Picture", [rect((0.5, 1), pivot=(0.5, 1), size=size, position=(0, -s.space["l"])),
                                 image(s.colour("divider"), "UI/Common/panel", sliced=True)], [
            node(raw, [stretch((16, 16, 16, 16)), {"type": "RawImage", "raycastTarget": False}]),
        ])]

    large_height, small_height, item_height = 1560, 1180, 980
    return node("UIClimbTowerRewardPopup", [stretch(), image(s.colour("scrim"), raycast=True),
                                            {"type": "UIClimbTowerRewardPopup"}], [
        node("content", [stretch()], [
            form("Large", large_height, picture("rawImagLarge", (640, 1000)),
                 "textDescribeLarge", "btnRewardLarge"),
            form("Small", small_height, picture("rawImagSmall", (660, 660)),
                 "textDescribeSmall", "btnRewardSmall"),
            form("Properties", item_height, [
                node("rawImageProperties", [rect((0.5, 1), pivot=(0.5, 1), size=(560, 560), position=(0, -s.space["m"])),
                                            image("#FFFFFFFF")]),
                node("imgIcon", [rect((0.5, 1), pivot=(0.5, 0.5), size=(192, 192), position=(0, -300)),
                                 image("#FFFFFFFF")]),
                node("textNumber", [rect((0.5, 1), pivot=(0.5, 0.5), size=(400, 110), position=(0, -510)),
                                    text("X1", s.type["headline"], s.colour("textStrong"))]),
            ], "textDescribeProperties", "btnRewardProperties"),
        ]),
    ])


TEMPLATES = {
    "UIComplete": complete,
    "GiveLike": give_like,
    "UIGuideEnd": guide_end,
    # Game component types on it: kept out of UI/Prefabs, which holds UI types only.
    "Prefabs/Popups/UIDetainmentPopup": detainment_popup,
    "UIConfirmWindow": confirm_window,
    "UIToast": toast,
    "UILoadingMask": loading_mask,
    "UILoadingOffer": loading_offer,
    "UIMainMenu": main_menu,
    "UILoading": loading,
    "UIOfferwall": offerwall,
    "UIPaint": paint_page,
    "PictureCard": picture_card,
    "ImageSelection2_Square": image_selection_2,
    "ImageSelection3_Square": image_selection_3,
    "ThemeThu": theme_thu,
    "ThemeThu3": theme_thu_3,
    "TypeCell": type_cell,
    "TabBar": tab_bar,
    "UINewPicture": new_picture_page,
    "UIMyWork": my_work_page,
    "UI/Prefabs/Bomb/UIBombPurchase": bomb_purchase,
    "UI/Prefabs/Bomb/BombPurchaseCell": bomb_purchase_cell,
    "UI/Prefabs/Bomb/BombEffect": bomb_effect,
    "UIPictureSelection": picture_selection,
    "UIPlayerInfoCellView": player_info_cell,
    "UISettings": settings_page,
    "UIGrade": grade_prompt,
    "resIcon": res_icon,
    "RestrictionCell": restriction_cell,
    "UITimeFree": time_free_popup,
    "UI/Prefabs/GameStore/UIGameStore": game_store,
    "UI/Prefabs/GameStore/StoreGridView": store_grid_view,
    "UI/Prefabs/GameStore/StoreBarView": store_bar_view,
    "UI/Prefabs/GameStore/StoreGridItem": store_grid_item,
    "UI/Prefabs/GameStore/StoreBarItem": store_bar_item,
    ACC + "UIAccumulation": ui_accumulation,
    ACC + "AccActivityToggle": activity_toggle,
    ACC + "Detail_NormalCardItem": detail_normal_card,
    ACC + "Detail_ThemeCardItem": detail_theme_card,
    ACC + "Detail_ThemeSquareCardItem": detail_theme_square_card,
    ACC + "List_ThemeCardItem": list_card("List_ThemeCardItem"),
    ACC + "List_ThemeSquareCardItem": list_card("List_ThemeSquareCardItem"),
    ACC + "Tips_NormalCardItem": tips_card("Tips_NormalCardItem", (240, 240)),
    ACC + "Tips_ThemeCardItem": tips_card("Tips_ThemeCardItem", (176, 260)),
    ACC + "Tips_ThemeSquareCardItem": tips_card("Tips_ThemeSquareCardItem", (240, 240)),
    "UI/Prefabs/Banner/BannerDefault": banner_default,
    "UI/Prefabs/Banner/BannerFeatureSinglePic": banner_single_picture,
    "UI/Prefabs/Banner/BannerFeaturePictures": banner_pictures,
    "UI/Prefabs/Banner/BannerActivity": banner_activity,
    "UI/Prefabs/Banner/BannerTrailNotice": banner_trail_notice,
    "UI/Prefabs/Banner/BannerLink": banner_link,
    "UI/Prefabs/Banner/BannerTimeFree": banner_time_free,
    "UI/Prefabs/Banner/BannerClimbTower": banner_climb_tower,
    "UI/Prefabs/Token/TokenCostItem": token_cost_item,
    "ThemeCell": theme_cell_normal,
    "ThemeCell_ipad": theme_cell_wide,
    "ThemeCell1": featured_theme_cell,
    "ThemeCell1_ipad": featured_theme_cell_wide,
    "UITheme": theme_list_page,
    "UIThemePage": theme_page,
    "UI/Prefabs/ThemePage/PosterImg": theme_poster_normal,
    "UI/Prefabs/ThemePage/PosterImg1": theme_poster_wide,
    "UI/Prefabs/ThemePage/Part1": theme_title_part,
    "UI/Prefabs/ThemePage/Line": theme_line_part,
    "UI/Prefabs/ThemePage/Description": theme_description_part,
    "UIPictureSelectionTheme": picture_selection_theme,
    TOWER + "UIClimbTower": tower_page,
    TOWER + "ClimbTowerItemCell": tower_row,
    TOWER + "ClimbTowerItemCellGift": tower_gift,
    TOWER + "climbTower_NormalCardItem": tower_item_normal,
    TOWER + "climbTower_ThemeCardItem": tower_item_theme,
    TOWER + "climbTower_ThemeSquareCardItem": tower_item_theme_square,
}

# Queued popups live in their own folder.
POPUP_TEMPLATES = {
    "UIProgressRewardPopup": progress_reward_popup,
    "UISocialPopup": social_popup,
    "UIEmailPopup": email_popup,
    "AccActivityTipsPop": acc_tips_popup,
    "UIFlopActivityTipsPop": flop_tips_popup,
    "ThemeRecommendPop": theme_recommend_pop,
    "UIClimbTowerRewardPopup": tower_reward_popup,
}


def main(argv):
    check = "--check" in argv
    folders = [a for a in argv if not a.startswith("--")]
    assets = pathlib.Path(folders[0]) if folders else ASSETS
    style = Style(json.loads((assets / "UI" / "Style" / "Style.json").read_text()))
    stale = []
    # The achievement views' templates live in their own module, which builds on the helpers here.
    import flop_templates
    import rewards_templates
    templates = TEMPLATES | rewards_templates.TEMPLATES | flop_templates.TEMPLATES
    popups = POPUP_TEMPLATES | rewards_templates.POPUP_TEMPLATES
    jobs = [((assets / (name + ".json")) if "/" in name else (assets / "UI" / "Prefabs" / (name + ".json")), build)
            for name, build in templates.items()]
    jobs += [(assets / "UI" / "Popups" / (name + ".json"), build) for name, build in popups.items()]
    for path, build in jobs:
        path.parent.mkdir(parents=True, exist_ok=True)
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
