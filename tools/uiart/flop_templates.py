"""The templates of the card-flop pages (activities/): the host page with its floating entry and detail panel,
the four playing cards, the two threshold markers, the row toggle, the glow of a flipped card and the reward
popup. templates.py writes them with its own; the helpers and the style come from there."""

import copy

import templates as t
from templates import image, node, rect, stretch, text

FLOP = "UI/Prefabs/Activity/FlopActivity/"
CARD = (300, 400)
CARD_BACK = "#7C5CFFFF"


def pill(colour, raycast=False):
    return t.sliced_pill(colour, raycast)


def panel(colour, raycast=False):
    return t.sliced_panel(colour, raycast)


def pressable(scale=0.94):
    return {"type": "Button", "transition": "Scale", "pressedScale": scale}


def suspension(s):
    """The floating entry, under the accumulation's and the climb tower's: a card button whose icon spins about its vertical axis
    while flips wait, a red dot of the flips, the progress toward the next flip and the time left."""
    y = -1560
    return node("FlopActivitySuspension", [rect((1, 1), size=(250, 320), position=(-150, y)),
                                           {"type": "FlopActivitySuspension", "hidePos": [150, y], "showPos": [-150, y],
                                            "showCurve": 8, "hideCurve": 7}], [
        node("Shadow", [rect((0.5, 1), pivot=(0.5, 1), size=(212 + 96, 212 + 96), position=(0, 30)),
                        image("#FFFFFFFF", "UI/Common/panel_shadow", sliced=True)]),
        node("EnterButton", [rect((0.5, 1), pivot=(0.5, 1), size=(212, 212)), panel(s.colour("accentCoral"), True),
                             pressable(0.92)], [
            node("Icon", [rect(size=(132, 132), position=(0, 6)), image(s.colour("onPrimary"), "UI/Common/FlopActivityFlag"),
                          {"type": "Rotate"}]),
            node("RedDot", [rect((1, 1), size=(76, 76), position=(-12, -12)), image(t.RED_DOT, "UI/Common/circle"),
                            {"type": "MiniRedDot"}], [
                node("Ring", [stretch(), image(s.colour("surface"), "UI/Common/ring_thin")]),
                node("Text", [stretch(), text("0", s.type["caption"], s.colour("onPrimary"))]),
            ], active=False),
        ]),
        node("ProgressBG", [rect((0.5, 1), pivot=(0.5, 1), size=(196, 30), position=(0, -226)), pill(s.colour("accentLilac"))], [
            node("Bar", [rect((0, 0.5), pivot=(0, 0.5), size=(0, 30)), pill(s.colour("accentSun")), {"type": "MiniProgresser"}]),
        ]),
        node("Timer", [rect((0.5, 1), pivot=(0.5, 1), size=(246, 60), position=(0, -262)), pill(s.colour("toast")),
                       {"type": "MiniTimer"}], [
            node("Text", [stretch((12, 0, 12, 0)), text("00:00:00", s.type["caption"], s.colour("onPrimary"),
                                                        best_fit=(26, s.type["caption"]))]),
        ]),
    ])


def labelled_button(s, name, colour, label_colour, size, position, children=(), active=True, anchor=(0.5, 0.5)):
    return node(name, [rect(anchor, size=size, position=position), pill(colour, True), pressable()], [
        node("Text", [stretch((24, 0, 24, 0)), text("", s.type["button"], label_colour,
                                                    best_fit=(s.type["caption"], s.type["button"]))]),
    ] + list(children), active)


def detail(s):
    """The detail panel over the whole screen: the title on its band, the row toggles, the cards in a grid of
    three columns, the function panel (countdown, start and flip-all buttons, the step bar or the rookie task
    line) or the result panel with its two buttons, and the achievement at the bottom."""
    toggles = node("Toggles", [rect(size=(866, 120)), image(s.colour("clear"), raycast=True),
                               {"type": "ScrollRect", "horizontal": True, "vertical": False, "movementType": "Elastic",
                                "content": "FlopActivityDetail/TimeTogglePanel/Toggles/Viewport/Content",
                                "viewport": "FlopActivityDetail/TimeTogglePanel/Toggles/Viewport"},
                               {"type": "Scroller", "scrollDirection": "Horizontal", "spacing": 10, "padding": [10, 10]},
                               {"type": "ScrollToggleController"}], [
        node("Viewport", [stretch(), {"type": "RectMask2D"}], [
            node("Content", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0))]),
        ]),
    ])
    red_dot = node("RedDot", [rect((1, 1), size=(70, 70), position=(-14, -10)), image(t.RED_DOT, "UI/Common/circle"),
                              {"type": "MiniRedDot"}], [
        node("Ring", [stretch(), image(s.colour("surface"), "UI/Common/ring_thin")]),
        node("Text", [stretch(), text("0", s.type["caption"], s.colour("onPrimary"))]),
    ], active=False)
    bar_width = 900
    function_panel = node("FunctionPanel", [rect(size=(1242, 820), position=(0, -640))], [
        node("TimerPanel", [rect(size=(720, 80), position=(0, 420)), pill(s.colour("secondary"))], [
            node("TimerTips", [rect((0, 0.5), (0.5, 0.5), pivot=(0.5, 0.5), size=(-20, 80), position=(0, 0)),
                               text("", s.type["body"], s.colour("onSecondary"), "MiddleRight", best_fit=(s.type["caption"], s.type["body"]))]),
            node("Timer", [rect((0.5, 0.5), (1, 0.5), pivot=(0.5, 0.5), size=(-20, 80), position=(0, 0)), {"type": "MiniTimer"}], [
                node("Text", [stretch(), text("00:00:00", s.type["body"], s.colour("onSecondary"), "MiddleLeft")]),
            ]),
        ]),
        labelled_button(s, "StartFlopButton", s.colour("primary"), s.colour("onPrimary"), (460, s.shape["buttonHeight"]),
                        (-250, 286), [red_dot]),
        labelled_button(s, "AllFlopButton", s.colour("accentSun"), s.colour("textStrong"), (460, s.shape["buttonHeight"]),
                        (250, 286)),
        node("RookieTips", [rect(size=(1100, 110), position=(0, 80)),
                            text("", s.type["body"], s.colour("textStrong"), best_fit=(s.type["caption"], s.type["body"]))],
             active=False),
        node("Progress", [rect(size=(bar_width, 300), position=(0, 40))], [
            node("Tips1", [rect((0.5, 1), pivot=(0.5, 1), size=(bar_width, 70), position=(0, 0)),
                           text("", s.type["caption"], s.colour("textMuted"), "MiddleLeft")]),
            node("Track", [rect(size=(bar_width, 36), position=(0, -10)), pill(s.colour("secondary"))], [
                node("Progresser", [rect((0, 0.5), pivot=(0, 0.5), size=(0, 36)), pill(s.colour("primary")),
                                    {"type": "MiniProgresser"}]),
            ]),
            node("StepRoot", [rect(size=(bar_width, 36), position=(0, -10))]),
            node("Tips2", [rect((0.5, 0), pivot=(0.5, 0), size=(bar_width, 70), position=(0, 0)),
                           text("", s.type["caption"], s.colour("textStrong"))]),
        ]),
    ])
    result_panel = node("ResultPanel", [rect(size=(1242, 700), position=(0, -450))], [
        node("ResultTimer", [rect(size=(480, 90), position=(0, 120)), pill(s.colour("secondary")), {"type": "MiniTimer"}], [
            node("Text", [stretch(), text("00:00:00", s.type["body"], s.colour("onSecondary"))]),
        ]),
        node("ResultTips", [rect(size=(1100, 100), position=(0, -120)),
                            text("", s.type["body"], s.colour("textStrong"), best_fit=(s.type["caption"], s.type["body"]))]),
        node("ResultButtonPanel", [rect((0.5, 0), pivot=(0.5, 0), size=(1100, 180), position=(0, 0))], [
            labelled_button(s, "NormalRewordButton", s.colour("primary"), s.colour("onPrimary"), (500, s.shape["buttonHeight"]), (-270, 0)),
            labelled_button(s, "ThemeRewordButton", s.colour("accentSun"), s.colour("textStrong"), (500, s.shape["buttonHeight"]), (270, 0)),
        ]),
    ], active=False)
    achievement = node("Achievement", [rect(size=(940, 120), position=(0, -960)), pill("#FFFFFFCC")], [
        node("Img", [rect((0, 0.5), size=(96, 96), position=(70, 0)), image("#FFFFFFFF", "UI/Pictures/bitmap_round", raycast=True),
                     pressable(0.9)]),
        node("Name", [rect((0, 0.5), pivot=(0, 0.5), size=(780, 100), position=(136, 0)),
                      text("", s.type["body"], s.colour("textStrong"), "MiddleLeft", best_fit=(s.type["caption"], s.type["body"]))],
             active=False),
        node("Tips", [rect((0, 0.5), pivot=(0, 0.5), size=(760, 100), position=(136, 0)),
                      text("", s.type["body"], s.colour("textStrong"), "MiddleLeft", best_fit=(s.type["caption"], s.type["body"]))]),
    ])
    grid = {"type": "GridLayoutGroup", "cellSize": list(CARD), "spacing": [40, 40], "constraint": "FixedColumnCount",
            "constraintCount": 3, "childAlignment": "MiddleCenter"}
    return node("FlopActivityDetail", [stretch(), {"type": "FlopActivityDetail"}], [
        node("Bg", [stretch(), image(s.colour("background"), raycast=True)]),
        node("TitleBg", [rect(size=(920, 180), position=(-40, 960)), image("#FFFFFFFF", "UI/Activity/FlopActivity/titleBG")], [
            node("Title", [stretch((40, 0, 40, 0)), text("", s.type["headline"], s.colour("onPrimary"),
                                                         best_fit=(s.type["title"], s.type["headline"]))]),
        ]),
        t.close_button(s, "CloseButton", anchor=(1, 1), position=(-90, -80)),
        node("TimeTogglePanel", [rect(size=(1100, 130), position=(0, 790))], [toggles]),
        node("PokerPanel", [rect(size=(1020, 860), position=(0, 270)), grid]),
        node("PokerTips", [rect(size=(1000, 100), position=(0, -850)),
                           text("", s.type["title"], s.colour("onSecondary"), best_fit=(s.type["body"], s.type["title"]))],
             active=False),
        function_panel,
        result_panel,
        achievement,
        node("AnimMask", [stretch(), image(s.colour("clear"), raycast=True)], active=False),
    ], active=False)


def ui_flop(s):
    return node("UIFlop", [stretch()], [suspension(s), detail(s)])


def back_face(s):
    """The common back, edge-on at rest so that the first turn brings it in."""
    back = node("Back", [stretch(), panel(CARD_BACK, True), pressable(0.97)], [
        node("Rim", [stretch((14, 14, 14, 14)), image(s.colour("onPrimary"), "UI/Common/panel_frame", sliced=True)]),
        node("Mark", [rect(size=(120, 120)), image(s.colour("accentSun"), "UI/Icons/star")]),
    ])
    back["rotation"] = [0, -90, 0]
    return back


def picture_card(s, name, picture, theme_tag=False):
    front = [node("Card", [rect(size=picture), dict(image("#FFFFFFFF", "UI/Pictures/bitmap", raycast=True), preserveAspect=True),
                           pressable(0.97)])]
    if theme_tag:
        front.append(node("ThemeTag", [rect((1, 1), size=(64, 64), position=(-40, -40)), image(s.colour("primary"), "UI/Common/circle")], [
            node("Icon", [rect(size=(40, 40)), image(s.colour("onPrimary"), "UI/Icons/palette")]),
        ]))
    return node(name, [rect(size=CARD), {"type": "Poker"}], [
        node("Front", [stretch(), panel(s.colour("surface"))], front),
        back_face(s),
    ])


def property_card(s):
    return node("Poker_Property", [rect(size=CARD), {"type": "Poker"}], [
        node("Front", [stretch(), panel(s.colour("surface"))], [
            node("Card", [stretch((16, 16, 16, 16)), image("#FFFFFFFF", "UI/LargeTexture/rewardBG", raycast=True), pressable(0.97)]),
            node("icon", [rect(size=(150, 150), position=(0, 40)), image("#FFFFFFFF", "UI/Common/icon_tips")]),
            node("textNumber", [rect(size=(260, 90), position=(0, -120)), text("x 1", s.type["title"], s.colour("textStrong"))]),
        ]),
        back_face(s),
    ])


def progresser_step(s, name, end=False):
    """A threshold of the step bar: a disc on the bar with its label above; the sun disc once reached."""
    size = 64 if end else 52
    return node(name, [rect((0, 0.5), size=(size, size)), image(s.colour("accentLilac"), "UI/Common/circle")], [
        node("Color", [stretch(), image(s.colour("accentSun"), "UI/Common/circle")], [
            node("Icon", [rect(size=(size - 20, size - 20)), image(s.colour("surface"), "UI/Icons/star")]),
        ], active=False),
        node("Text", [rect(size=(180, 60), position=(0, 64)), text("0", s.type["caption"], s.colour("textStrong"))]),
    ])


def toggle(s):
    cell = t.activity_toggle(s)
    cell["name"] = "FlopActivityToggle"
    return cell


def glow(s):
    """The glow a flipped card wears: a warm ring around it."""
    return node("glow_fx", [rect(size=(CARD[0] + 60, CARD[1] + 60)),
                            image("#FFD66BCC", "UI/Common/panel_frame", sliced=True)])


def reward_popup(s):
    """The reward popup: a large picture, or a small one in its frame, or an item's icon with its count; the
    go button (beside the free-luck video button on some rookie flips), continue and close."""
    width, height = s.shape["dialogWidth"], 1540
    small_frame = 760
    row_width = 783

    def go(name, size, position, text_id=None, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
        button = node(name, [rect(anchor, pivot=pivot, size=size, position=position), pill(s.colour("primary"), True), pressable()], [
            node("Text", [stretch((24, 0, 24, 0)), text("", s.type["button"], s.colour("onPrimary"),
                                                        best_fit=(s.type["caption"], s.type["button"]))]),
        ])
        return t.localised(button, text_id) if text_id else button

    def free(name, size, position, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
        return node(name, [rect(anchor, pivot=pivot, size=size, position=position), pill(s.colour("accentSun"), True), pressable()], [
            node("Icon", [rect(size=(84, 84)), image(s.colour("textStrong"), "UI/Icons/play")]),
        ], active=False)

    def keep(name, position):
        return t.localised(node(name, [rect(size=(560, 120), position=position), pill(s.colour("secondary"), True), pressable()], [
            node("Text", [stretch((24, 0, 24, 0)), text("Continue", s.type["body"], s.colour("onSecondary"))]),
        ]), 9)

    return node("UIFlopActivityPopup", [stretch(), {"type": "UIFlopActivityPopup"}], [
        node("BtnMask", [stretch(), image(s.colour("scrim"), raycast=True), {"type": "Button", "transition": "None"}]),
        node("Panel", [rect(size=(width, height))], [
            t.panel_with_shadow(s, (width, height)),
            node("Back", [stretch(), image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True)]),
            node("LargeIcon", [rect(size=(700, 1050), position=(0, 150)),
                               dict(image("#FFFFFFFF", "UI/Pictures/bitmap"), preserveAspect=True)], active=False),
            node("SmallBG1", [rect(size=(small_frame, small_frame + 80), position=(0, 220)), panel(s.colour("secondary"))], [
                node("SmallIcon", [rect(size=(small_frame - 60, small_frame - 60), position=(0, 0)),
                                   dict(image("#FFFFFFFF", "UI/Pictures/bitmap"), preserveAspect=True)]),
                node("IconBG", [rect(size=(320, 320), position=(0, 60)), image(s.colour("surface"), "UI/Common/circle")], [
                    node("Icon", [rect(size=(200, 200)), image("#FFFFFFFF", "UI/Common/icon_tips")]),
                ], active=False),
                node("TextNumber", [rect(size=(500, 120), position=(0, -230)), text("x 1", s.type["headline"], s.colour("textStrong"))],
                     active=False),
            ], active=False),
            node("SmallBG2", [rect(size=(row_width, 200), position=(0, -400)), pill(s.colour("secondary"))], [
                go("BtnSmallGo", (743, 158), (20, 0), anchor=(0, 0.5), pivot=(0, 0.5)),
                free("BtnSmallFree", (260, 140), (-20, 0), anchor=(1, 0.5), pivot=(1, 0.5)),
            ], active=False),
            go("BtnLargeGo", (560, 158), (-160, -520), 162),
            free("BtnLargeFree", (300, 140), (310, -520)),
            keep("BtnLargeContinue", (0, -680)),
            keep("BtnSmallContinue", (0, -620)),
            t.close_button(s, "BtnClose", anchor=(1, 1), position=(-70, -70)),
        ]),
    ])


TEMPLATES = {
    FLOP + "UIFlop": ui_flop,
    FLOP + "Poker_Normal": lambda s: picture_card(s, "Poker_Normal", (268, 268)),
    FLOP + "Poker_Theme": lambda s: picture_card(s, "Poker_Theme", (250, 368), theme_tag=True),
    FLOP + "Poker_ThemeSquare": lambda s: picture_card(s, "Poker_ThemeSquare", (268, 268), theme_tag=True),
    FLOP + "Poker_Property": property_card,
    FLOP + "ProgresserStep": lambda s: progresser_step(s, "ProgresserStep"),
    FLOP + "ProgresserStepEnd": lambda s: progresser_step(s, "ProgresserStepEnd", end=True),
    FLOP + "FlopActivityToggle": toggle,
    "Effect/glow_fx": glow,
    "UI/Prefabs/Popup/UIFlopActivityPopup": reward_popup,
}
