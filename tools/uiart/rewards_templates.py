"""The templates of the achievement views (rewards/): the achievement page with its tab strip, its two list
pages and their cells, the achievement popup with its reward list, the reward picture page, the reward
popup, the hint reward tip and the share card. templates.py writes them with its own; the helpers and the
style come from there."""

import templates as t
from templates import image, node, rect, stretch, text

MEDAL = 300


def label(content, size, colour, alignment="MiddleCenter", text_id=None, best_fit=None):
    components = [text(content, size, colour, alignment, best_fit)]
    if text_id is not None:
        components.append({"type": "LocaliztionText", "id": text_id})
    return components


def red_dot(name="redDot", position=(0, 0), anchor=(1, 1), size=34, active=False):
    return node(name, [rect(anchor, pivot=(0.5, 0.5), size=(size, size), position=position),
                       image("#FF4D4FFF", "UI/Common/circle")], active=active)


def pill(s, name, content, colour, label_colour, size, position=(0, 0), anchor=(0.5, 0.5), text_id=None,
         active=True, icon=None):
    children = [node("Text", [stretch((24 + (96 if icon else 0), 0, 24, 0))] +
                     label(content, s.type["button"] - 6, label_colour, text_id=text_id,
                           best_fit=(s.type["caption"] - 6, s.type["button"] - 6)))]
    if icon:
        children.insert(0, node("Icon", [rect((0, 0.5), pivot=(0, 0.5), size=(76, 76), position=(36, 0)),
                                         image(label_colour, "UI/Icons/" + icon)]))
    return node(name, [rect(anchor, pivot=(0.5, 0.5), size=size, position=position),
                       image(colour, "UI/Common/button_pill", sliced=True, raycast=True),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.94}], children, active)


def medal(s, name, size, ring=True):
    """A medal: the remote texture on a white disc, with the ring a theme medal wears over it."""
    children = []
    if ring:
        children.append(node("imgIconMask", [stretch((-14, -14, -14, -14)), image("#FFFFFFFF", "UI/Fruition/iconMaskGold")],
                             active=False))
    return node(name, [rect(size=(size, size)), {"type": "RawImage", "color": "#FFFFFFFF", "raycastTarget": False}],
                children)


def achievement_page(s):
    """The achievement page: the title, the tab strip (game and theme achievements) and the pager."""
    width, height = 760, 128
    half = width / 4
    tab = lambda name, content, text_id, x: node(name, [rect(size=(width / 2, height), position=(x, 0)),
                                                       image(s.colour("clear"), raycast=True), {"type": "Button"}], [
        node("Text", [stretch()] + label(content, s.type["body"], s.colour("textMuted"), text_id=text_id,
                                         best_fit=(s.type["caption"], s.type["body"]))),
        red_dot(position=(-44, -26)),
    ])
    return node("UIAchievement", [stretch(), image(s.colour("background"), raycast=True)], [
        node("Header", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 200), position=(0, -40))], [
            node("Title", [rect((0, 0), (1, 1), size=(-2 * s.space["l"], 0))] +
                 label("Awards", s.type["headline"], s.colour("textStrong"), "MiddleLeft", text_id=174)),
        ]),
        node("TopBar_Fruition", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 150), position=(0, -240))], [
            node("ToggleBG", [rect(size=(width, height)), image(s.colour("secondary"), "UI/Common/button_pill", sliced=True)], [
                node("ToggleOn", [rect(size=(width / 2 - 12, height - 16), position=(-half, 0)),
                                  image(s.colour("primary"), "UI/Common/button_pill", sliced=True)]),
                tab("btnGameFruition", "Goals", 175, -half),
                tab("btnThemeFruition", "Themes", 176, half),
            ]),
        ]),
        node("HorPageController", [stretch((0, 0, 0, t.LIBRARY_TOP + 3))], [
            node("Container", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0))]),
        ]),
    ])


def list_page(name):
    """One list page of the achievement pager; the page adds its scroll view and list."""
    return node(name, [stretch(), image("#FFFFFF00", raycast=True)], [
        node("Rows", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 0))]),
    ])


def progress_bar(s, name, size, position, anchor=(0, 0)):
    """A pill bar; the code sets its fill's right edge (anchorMax.x) to the progress."""
    return node(name, [rect(anchor, pivot=(0, 0.5), size=size, position=position),
                       image(s.colour("secondary"), "UI/Common/button_pill", sliced=True)], [
        node("Fill", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(0, 0)),
                      image(s.colour("primary"), "UI/Common/button_pill", sliced=True)]),
    ])


def filled(colour, sprite, clockwise=True, amount=1.0):
    """A radial fill from the top (the theme medals' ring and line art, the claimed stamp)."""
    return dict(image(colour, sprite), imageType="Filled", fillMethod="Radial360", fillOrigin=2,
                fillClockwise=clockwise, fillAmount=amount)


def game_slot(s, name):
    """One stage of a game achievement group: medal, name, description, dots, progress and reward."""
    pad = s.space["m"]
    text_left = pad + 220 + s.space["s"]
    # The reward area's centre, from the slot's right edge; the claim button sits below it.
    reward_x, reward_y = -pad - 100, 28
    dots = [node("dot%d" % i, [rect((0, 0.5), pivot=(0, 0.5), size=(26, 26), position=(i * 40, 0)),
                               image(s.colour("accentLilac"), "UI/Common/circle")]) for i in range(5)]
    claim = pill(s, "objBtnReward", "Claim", s.colour("primary"), s.colour("onPrimary"), (230, 90),
                 position=(reward_x, reward_y - 132), anchor=(1, 0.5), text_id=213)
    claim["children"].append(node("adsIcon", [rect((0, 0.5), pivot=(0.5, 0.5), size=(36, 36), position=(32, 0)),
                                              image(s.colour("onPrimary"), "UI/Icons/play")], active=False))
    return node(name, [stretch((pad, s.space["xs"], pad, s.space["xs"])),
                       image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True),
                       {"type": "Button", "transition": "None"}], [
        node("effectsWave", [stretch(), image("#FFD66B4D", "UI/Common/panel", sliced=True)], active=False),
        node("imgIconBg", [rect((0, 0.5), pivot=(0, 0.5), size=(230, 230), position=(pad - 5, 0)),
                           image("#FFFFFFFF", "UI/Fruition/gameStarWhite")], [
            node("effectsGold", [rect(size=(250, 250)), image("#FFFFFFFF", "UI/Fruition/themeFinishedIconBG")],
                 active=False),
            medal(s, "imgIcon", 170, ring=False),
        ]),
        node("textName", [rect((0, 1), (1, 1), pivot=(0, 1), size=(-text_left - 280, 80), position=(text_left, -34))] +
             label("", s.type["title"] - 8, s.colour("textStrong"), "MiddleLeft", best_fit=(s.type["caption"], s.type["title"] - 8))),
        node("textDescribe", [rect((0, 1), (1, 1), pivot=(0, 1), size=(-text_left - 280, 60), position=(text_left, -116))] +
             label("", s.type["caption"] - 2, s.colour("textMuted"), "MiddleLeft", best_fit=(s.type["caption"] - 12, s.type["caption"] - 2))),
        node("dotsParent", [rect((0, 0), pivot=(0, 0.5), size=(200, 26), position=(text_left, 104))], dots),
        progress_bar(s, "sliderProgress", (360, 34), (text_left, 58)),
        node("textProgress", [rect((0, 0), pivot=(0, 0.5), size=(150, 60), position=(text_left + 375, 58))] +
             label("0/0", s.type["caption"], s.colour("textMuted"), "MiddleLeft")),
        node("btnShare", [rect(size=(10, 10)), image(s.colour("clear")), {"type": "Button"}], active=False),
        node("Reward", [rect((1, 0.5), size=(185, 185), position=(reward_x, reward_y))], [
            node("imgRewardBg", [rect(size=(185, 185)), image("#FFFFFFFF", "UI/Fruition/rewardBgUncompleted", sliced=True)], [
                node("rawImageRewardPicIcon", [rect(size=(146, 146)), {"type": "RawImage", "color": "#FFFFFFFF",
                                                                      "raycastTarget": False}], active=False),
                node("rewardNumText", [rect((0.5, 0), pivot=(0.5, 0), size=(180, 56), position=(0, 4))] +
                     label("", s.type["caption"], s.colour("textStrong"))),
            ]),
            node("imgRewardTips", [rect(size=(104, 104), position=(0, 18)), image("#FFFFFFFF", "UI/Common/icon_tips", raycast=True),
                                   {"type": "Button", "transition": "None"}], active=False),
            node("btnRewardPic", [stretch(), image(s.colour("clear"), raycast=True), {"type": "Button"}], active=False),
            node("imgGotReward", [rect(size=(150, 150)), filled("#FFFFFFFF", "UI/Fruition/GetReward")], active=False),
            red_dot("objReddot", position=(-10, -10)),
        ]),
        # Active in the template (the slot hides it): a list cell waiting to be reused sits in a
        # holder of another width, and a child woken there for the first time would be placed
        # for the holder.
        claim,
    ])


def game_cell(s, width):
    """A game achievement group: two stage slots on a strip, the spare one a cell width to the right."""
    height = 330
    return node("gameFruitionCell", [rect((0.5, 1), pivot=(0.5, 1), size=(width, height))], [
        node("imgBG", [stretch(), image(s.colour("clear"))]),
        node("cellsBg", [stretch()], [game_slot(s, "oldDataCell"), game_slot(s, "newDataCell")]),
    ])


def theme_medal(s, name, x, active=True):
    """A theme achievement's medal: the ring of the theme's share completed around the medal and its
    line art, the name plate and the count."""
    centre = (0, 62)
    return node(name, [rect(size=(560, 380), position=(x, 0)),
                       image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True),
                       {"type": "Button", "transition": "None"}], [
        node("imgBg", [rect(size=(300, 300), position=centre), image("#FFFFFFFF", "UI/Fruition/themeFinishedIconBG")],
             active=False),
        node("effectsGold", [rect(size=(276, 276), position=centre), image("#FFD66BA0", "UI/Common/ring")], active=False),
        node("effectsWave", [rect(size=(300, 300), position=centre), image("#FFD66B60", "UI/Common/ring_thin")],
             active=False),
        node("imgCircle", [rect(size=(236, 236), position=centre), image(s.colour("secondary"), "UI/Fruition/themeProgressRing")], [
            node("imgCircleFill", [stretch(), filled(s.colour("primary"), "UI/Fruition/themeProgressRing", amount=0)]),
        ]),
        node("imgCircleEffect", [rect(size=(236, 236), position=centre), image(s.colour("clear"))], [
            node("dot", [rect(size=(26, 26), position=(0, 111)), image(s.colour("accentSun"), "UI/Common/circle")]),
        ]),
        node("imgIcon", [rect(size=(176, 176), position=centre), {"type": "RawImage", "color": "#FFFFFFFF", "raycastTarget": False}], [
            node("imgIconMask", [stretch(), filled("#FFFFFFFF", None, clockwise=False)]),
            node("imgRing", [stretch((-10, -10, -10, -10)), image("#FFFFFFFF", "UI/Fruition/iconMaskSilver")]),
        ]),
        node("imgName", [rect(size=(440, 74), position=(0, -96)), image("#FFFFFFFF", "UI/Fruition/themeNameBlue", sliced=True)], [
            node("nameText", [stretch((24, 0, 24, 0))] +
                 label("", s.type["body"] - 8, s.colour("onPrimary"), best_fit=(s.type["caption"] - 8, s.type["body"] - 8))),
        ]),
        node("imgProgress", [rect(size=(48, 48), position=(-64, -160)), image("#FFFFFFFF", "UI/Fruition/themeProgressIconBlue")]),
        node("textProgress", [rect(size=(150, 56), position=(44, -160))] +
             label("0/0", s.type["caption"] - 2, s.colour("textMuted"), "MiddleLeft")),
    ], active)


def theme_row(s, width, medals):
    """Theme achievements side by side; the tablet row holds a third medal cell it leaves hidden."""
    children = [theme_medal(s, "themeFruition_1", -width / 4), theme_medal(s, "themeFruition_2", width / 4)]
    if medals == 3:
        children.append(theme_medal(s, "themeFruition_3", 0, active=False))
    return node("themeFruition", [rect((0.5, 1), pivot=(0.5, 1), size=(width, 400))], children)


def achievement_cell(s):
    """A row of the achievement popup's reward list: a coming stage's reward and its name."""
    width, height = 900, 210
    return node("AchievementCell", [rect((0.5, 1), pivot=(0.5, 1), size=(width, height))], [
        node("Card", [stretch((0, 8, 0, 8)), image(s.colour("secondary"), "UI/Common/panel", sliced=True)]),
        node("rawImageIcon", [rect((0, 0.5), pivot=(0, 0.5), size=(160, 160), position=(28, 0)),
                              {"type": "RawImage", "color": "#FFFFFFFF", "raycastTarget": False}]),
        node("imageRewardBG", [rect((0, 0.5), pivot=(0, 0.5), size=(160, 160), position=(28, 0)),
                               image(s.colour("surface"), "UI/Common/panel", sliced=True)], [
            node("imgRewardIcon", [rect(size=(96, 96), position=(0, 16)), image(s.colour("accentSun"), "UI/Icons/lightbulb")]),
            node("textPerprotyNum", [rect((0.5, 0), pivot=(0.5, 0), size=(150, 50), position=(0, 6))] +
                 label("", s.type["caption"] - 4, s.colour("textStrong"))),
        ]),  # active in the template, as a game cell's claim button is
        node("btnPic", [rect((0, 0.5), pivot=(0, 0.5), size=(160, 160), position=(28, 0)),
                        image(s.colour("clear"), raycast=True), {"type": "Button"}]),
        node("textName", [rect((0, 1), (1, 1), pivot=(0, 1), size=(-260, 70), position=(220, -26))] +
             label("", s.type["body"], s.colour("textStrong"), "MiddleLeft", best_fit=(s.type["caption"], s.type["body"]))),
        node("textDescribe", [rect((0, 0), (1, 0), pivot=(0, 0), size=(-260, 90), position=(220, 26))] +
             label("", s.type["caption"] - 4, s.colour("textMuted"), "UpperLeft", best_fit=(s.type["caption"] - 12, s.type["caption"] - 4))),
    ])


def fruition_popup(s):
    """The achievement popup: the medal, name, description and rank over a panel with share, look and
    close; under it, the rewards of the coming stages with their heading."""
    width = s.shape["dialogWidth"]
    height = 820
    return node("UIFruitionPopup", [stretch(), image(s.colour("scrim"), raycast=True), {"type": "UIFruitionPopup"}], [
        node("contentObj", [rect(pivot=(0.5, 0.2), size=(width, height))], [
            t.panel_with_shadow(s, (width, height)),
            node("imgBG", [stretch(), image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True)]),
            node("imgHalo", [rect((0.5, 1), size=(520, 520), position=(0, -30)), image("#FFD66B88", "UI/Common/circle")]),
            node("effectTransf", [rect((0.5, 1), size=(560, 560), position=(0, -30))], [
                node("star%d" % i, [rect(size=(70, 70), position=p), image("#FFD66BFF", "UI/Icons/star")])
                for i, p in enumerate([(-230, 150), (240, 120), (-190, -190), (210, -200)])]),
            node("imgIcon", [rect((0.5, 1), size=(MEDAL + 60, MEDAL + 60), position=(0, -30)),
                             {"type": "RawImage", "color": "#FFFFFFFF", "raycastTarget": False}], [
                node("imgIconMask", [stretch((-18, -18, -18, -18)), image("#FFFFFFFF", "UI/Fruition/iconMaskGold")],
                     active=False),
            ]),
            node("textName", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 100), position=(0, -250))] +
                 label("", s.type["title"], s.colour("textStrong"), best_fit=(s.type["body"], s.type["title"]))),
            node("textDescribe", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 150), position=(0, -360))] +
                 label("", s.type["body"] - 4, s.colour("textMuted"), best_fit=(s.type["caption"], s.type["body"] - 4))),
            node("textRank", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 70), position=(0, -520))] +
                 label("", s.type["caption"], s.colour("onSecondary")), active=False),
            pill(s, "btnShare", "Share", s.colour("secondary"), s.colour("onSecondary"), (400, 140),
                 position=(-220, 120), anchor=(0.5, 0), icon="share", text_id=1250),
            pill(s, "btnLookTo", "Look", s.colour("primary"), s.colour("onPrimary"), (400, 140),
                 position=(220, 120), anchor=(0.5, 0), text_id=122),
            t.close_button(s, "btnClose"),
            node("effectPath", [rect(size=(160, 160)), image("#FFD66BCC", "UI/Icons/star")], active=False),
        ]),
        node("RewardArea", [rect((0.5, 0), pivot=(0.5, 0), size=(width, 0), position=(0, 40))], [
            node("imgLine", [rect((0.5, 0), pivot=(0.5, 0), size=(width, 70), position=(0, 700))], [
                node("Text", [stretch()] + label("Coming rewards", s.type["body"], s.colour("surface"), text_id=278)),
            ], active=False),
            node("frController", [rect((0.5, 0), pivot=(0.5, 0), size=(width, 664)),
                                  image("#FFFFFF00", raycast=True)], [
                node("Container", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 0))]),
            ], active=False),
        ]),
    ])


def reward_form(s, name, pic_size, panel_height, look_text_id=None, reward_button=False):
    """One form of the reward picture page: the picture over a panel with the achievement's name and
    description, a button to the library, and in the small form the claim button."""
    width = s.shape["dialogWidth"]
    children = [
        t.panel_with_shadow(s, (width, panel_height)),
        node("Panel", [stretch(), image(s.colour("surface"), "UI/Common/panel", sliced=True, raycast=True)]),
        node(name, [rect((0.5, 1), pivot=(0.5, 1), size=pic_size, position=(0, -60)),
                    {"type": "RawImage", "color": "#FFFFFFFF", "raycastTarget": False}]),
        node("textAcheName", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(-2 * s.space["l"], 90), position=(0, 330))] +
             label("", s.type["title"], s.colour("textStrong"), best_fit=(s.type["body"], s.type["title"]))),
        node("textDescribe", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(-2 * s.space["l"], 130), position=(0, 190))] +
             label("", s.type["body"] - 6, s.colour("textMuted"), best_fit=(s.type["caption"], s.type["body"] - 6))),
        pill(s, "BtnGo", "Go", s.colour("primary"), s.colour("onPrimary"), (560, 150), position=(0, 130),
             anchor=(0.5, 0), text_id=look_text_id or 122, active=False),
    ]
    if reward_button:
        children.append(pill(s, "btnReward", "Claim", s.colour("primary"), s.colour("onPrimary"), (560, 150),
                             position=(0, 130), anchor=(0.5, 0), text_id=213, active=False))
    return node(name + "Tf", [rect(size=(width, panel_height))], children)


def fruition_reward_page(s, root_name, component=None):
    """The reward picture page (and, with its component, the queued reward popup): a square picture
    in the small form, a portrait one in the large form."""
    components = [stretch()]
    if component:
        components.append({"type": component})
    return node(root_name, components, [
        node("Mask", [stretch(), image(s.colour("scrim"), raycast=True), {"type": "Button", "transition": "None"}]),
        node("Content", [stretch()], [
            reward_form(s, "Small", (873, 873), 1560, reward_button=True),
            reward_form(s, "Large", (873, 1310), 1980),
            t.close_button(s, "BtnClose", anchor=(0.5, 0.5), position=(440, 920)),
        ]),
    ])


def reward_tip(s):
    """The hint reward of a stage not reached yet: the medal, the stage and the number of hints."""
    width, height = s.shape["dialogWidth"], 900
    return node("UIFruitionRewardCellTip", [stretch()], [
        node("Mask", [stretch(), image(s.colour("scrim"), raycast=True), {"type": "Button", "transition": "None"}]),
        node("Small", [rect(size=(width, height)), {"type": "RawImage", "color": "#FFFFFFFF", "raycastTarget": True}], [
            node("icon", [rect((0.5, 1), size=(260, 260), position=(0, -20)),
                          {"type": "RawImage", "color": "#FFFFFFFF", "raycastTarget": False}]),
            node("textAcheName", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 100), position=(0, -190))] +
                 label("", s.type["title"], s.colour("textStrong"), best_fit=(s.type["body"], s.type["title"]))),
            node("textDescribe", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(-2 * s.space["l"], 150), position=(0, -300))] +
                 label("", s.type["body"] - 4, s.colour("textMuted"), best_fit=(s.type["caption"], s.type["body"] - 4))),
            node("Reward", [rect((0.5, 0), pivot=(0.5, 0), size=(360, 200), position=(0, 90))], [
                node("Icon", [rect((0, 0.5), pivot=(0, 0.5), size=(150, 150)), image(s.colour("accentSun"), "UI/Icons/lightbulb")]),
                node("textNum", [rect((1, 0.5), pivot=(1, 0.5), size=(200, 120))] +
                     label("", s.type["headline"], s.colour("textStrong"), "MiddleLeft")),
            ]),
            t.close_button(s, "BtnClose"),
        ]),
    ])


def share_card(s):
    """The achievement share image: the medal, the name, the player's rank and the date it was won."""
    width, height = 1080, 1080
    return node("UIFruitionShare", [rect(size=(width, height)), image(s.colour("background")), {"type": "UIFruitionShare"}], [
        node("Band", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 340)), image(s.colour("primary"))]),
        node("Card", [stretch((70, 170, 70, 150)), image(s.colour("surface"), "UI/Common/panel", sliced=True)], [
            node("Halo", [rect((0.5, 1), size=(440, 440), position=(0, -230)), image("#FFD66B88", "UI/Common/circle")]),
            node("imgIcon", [rect((0.5, 1), size=(360, 360), position=(0, -230)),
                             {"type": "RawImage", "color": "#FFFFFFFF", "raycastTarget": False}], [
                node("ImgIconMask", [stretch((-18, -18, -18, -18)), image("#FFFFFFFF", "UI/Fruition/iconMaskGold")],
                     active=False),
            ]),
            node("textTitle", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(-120, 110), position=(0, 190))] +
                 label("", s.type["title"] + 6, s.colour("textStrong"), best_fit=(s.type["body"], s.type["title"] + 6))),
            node("textRank", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(-120, 70), position=(0, 120))] +
                 label("", s.type["body"], s.colour("onSecondary")), active=False),
            node("textGetTime", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(-120, 60), position=(0, 50))] +
                 label("", s.type["caption"], s.colour("textMuted"))),
        ]),
        node("Brand", [rect((0.5, 0), pivot=(0.5, 0), size=(600, 90), position=(0, 45)), image(s.colour("clear"))], [
            node("Icon", [rect((0, 0.5), pivot=(0, 0.5), size=(76, 76)), image(s.colour("primary"), "UI/Icons/palette")]),
            node("Text", [stretch((96, 0, 0, 0))] + label("Colour by Number", s.type["body"], s.colour("textStrong"), "MiddleLeft")),
        ]),
    ])


TEMPLATES = {
    "UI/Prefabs/fruition/UIAchievement": achievement_page,
    "UI/Prefabs/HorPage_Achievement_GA": lambda s: list_page("HorPage_Achievement_GA"),
    "UI/Prefabs/HorPage_Achievement_TA": lambda s: list_page("HorPage_Achievement_TA"),
    "UI/Prefabs/fruition/gameFruitionCell": lambda s: game_cell(s, 1150),
    "UI/Prefabs/fruition/gameFruitionCell1": lambda s: game_cell(s, 1392),
    "UI/Prefabs/fruition/themeFruition_2": lambda s: theme_row(s, 1150, 2),
    "UI/Prefabs/fruition/themeFruition_3": lambda s: theme_row(s, 1392, 3),
    "UI/Prefabs/fruition/AchievementCell": achievement_cell,
    "UI/Prefabs/fruition/UIFruitionRewardPopup": lambda s: fruition_reward_page(s, "UIFruitionRewardPopup"),
    "UI/Prefabs/fruition/UIFruitionRewardCellTip": reward_tip,
    "UI/Prefabs/fruition/UIFruitionShare": share_card,
}

POPUP_TEMPLATES = {
    "UIFruitionPopup": fruition_popup,
    "UIFruitionRewardPopup": lambda s: fruition_reward_page(s, "UIFruitionRewardPopup", "UIFruitionRewardPopup"),
}
