#!/usr/bin/env python3
"""Writes the diagnostics scene, assets/Scenes/diagnostics.json (game --scene diagnostics), from the
style file: four tabs of test panels over an on-screen console of what they log. The test values the
panels use (test device ids, the sample player name, the ad SDK key and unit ids, the analytics
event prefix) live here and in the scene only. Usage: diagnostics_scene.py [--check] [ASSETS_FOLDER];
--check compares instead of writing."""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from templates import ASSETS, Style, image, node, rect, stretch, text  # noqa: E402

WIDTH, HEIGHT = 1242, 2208
MARGIN = 48
PANEL_TOP, PANEL_HEIGHT = 300, 1210
CONSOLE_TOP = PANEL_TOP + PANEL_HEIGHT + 16

# Test values of the scene's data: nothing in the game's code holds them.
ACCOUNT_DEVICE = "panel-test-device"
AUTO_RUN_DEVICE = "auto-test-device"
SAMPLE_PLAYER = "Test Painter"
AD_KEY = "dgTestKey-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789-abc"
INTERSTITIAL_UNIT = "0a1b2c3d4e5f6071"
REWARDED_UNIT = "1b2c3d4e5f607182"
BANNER_UNIT = "2c3d4e5f60718293"
EVENT_PREFIX = "diagnostics_test_event_"
# The built-in picture package the sprite test reads, and its line art.
SPRITE_PACKAGE = "000butterfly1"
SPRITE_NAME = "000butterfly1_la"

ROOT = "Diagnostics"


def top_left(size, position):
    """A rect placed by its top-left corner, position (x, y) down from the parent's top-left."""
    return rect((0, 1), pivot=(0, 1), size=size, position=(position[0], -position[1]))


def test_button(s, name, label, size, position, action, target=None, args=None, active=True,
                colour=None, label_colour=None):
    """A pill button whose click runs a registered test action on target (a path below the scene's
    root object, which references are relative to)."""
    act = {"type": "TestAction", "action": action}
    if target is not None:
        act["target"] = target
    if args is not None:
        act["args"] = args
    return node(name, [top_left(size, position),
                       image(colour or s.colour("primary"), "UI/Common/button_pill", sliced=True, raycast=True),
                       {"type": "Button", "transition": "Scale", "pressedScale": 0.94}, act],
                [node("Text", [stretch((24, 0, 24, 0)),
                               text(label, s.type["caption"], label_colour or s.colour("onPrimary"),
                                    best_fit=(24, s.type["caption"]))])], active)


def label(s, name, content, size, position, colour=None, active=True, alignment="MiddleLeft", font=None):
    return node(name, [top_left(size, position),
                       text(content, font or s.type["caption"], colour or s.colour("textStrong"), alignment,
                            best_fit=(22, font or s.type["caption"]))], active=active)


def heading(s, name, content, position, width):
    return label(s, name, content, (width, 64), position, s.colour("textMuted"))


def panel(name, children, active=False, components=()):
    return node(name, [top_left((WIDTH, PANEL_HEIGHT), (0, PANEL_TOP)), *components], children, active)


def account_panel(s):
    base = "Canvas/Panels/Account/"
    login = node("Login", [stretch()], [
        heading(s, "Heading", "Native account library, test device", (MARGIN, 24), WIDTH - 2 * MARGIN),
        test_button(s, "LoginBt", "Log in", (520, 130), (MARGIN, 110), "UIController.Login", "Canvas/Panels/Account"),
        test_button(s, "NextBt", "Operations", (520, 130), (MARGIN, 110), "UIController.SwitchPanel",
                    "Canvas/Panels/Account", active=False),
        label(s, "SuccessTxt", "Login successful", (WIDTH - 2 * MARGIN, 70), (MARGIN, 270), s.colour("primary"), False),
        label(s, "FailTxt", "Login failed", (WIDTH - 2 * MARGIN, 70), (MARGIN, 270), "#D9534FFF", False),
        label(s, "DataTxt", "", (WIDTH - 2 * MARGIN, 70), (MARGIN, 350), active=False),
        heading(s, "AutoHeading", "Automatic run: another test device", (MARGIN, 520), WIDTH - 2 * MARGIN),
        test_button(s, "AutoBt", "Run automatic test", (520, 130), (MARGIN, 600), "Object.Activate", base + "Mytest",
                    colour=s.colour("secondary"), label_colour=s.colour("onSecondary")),
    ])
    rows = [("LoadBt", "Load data", "LoadGameData", 0), ("Op1Bt", "Operation 1", "DoOperationId1", 1),
            ("Op2Bt", "Operation 2", "DoOperationId2", 2), ("Op101Bt", "Operation 101", "DoOperationId101", 3),
            ("Op102Bt", "Operation 102", "DoOperationId102", 4), ("Op103Bt", "Operation 103", "DoOperationId103", 5),
            ("StoreBt", "Store user data", "StoreGameData", 6), ("RecordBt", "Store record", "DoOperationStore", 6)]
    row_height, step = 118, 136
    operations = [heading(s, "Heading", "Operations on the logged-in test account", (MARGIN, 24),
                          WIDTH - 2 * MARGIN)]
    text_left, text_width = 2 * MARGIN + 400, WIDTH - 3 * MARGIN - 400
    for i, (name, caption, operation, text_index) in enumerate(rows):
        top = 100 + i * step
        operations.append(test_button(s, name, caption, (400, row_height), (MARGIN, top),
                                      "UIController." + operation, "Canvas/Panels/Account"))
        if text_index < 6:
            operations.append(label(s, "Text%d" % text_index, "", (text_width, row_height), (text_left, top)))
    # Both store buttons answer in one text, beside the two of them.
    store_top = 100 + 6 * step
    operations.append(label(s, "Text6", "", (text_width, step + row_height), (text_left, store_top)))
    ops = node("Operations", [stretch()], operations, active=False)
    controller = {"type": "UIController",
                  "initBtn": [base + "Login/LoginBt", base + "Login/NextBt"],
                  "panel": [base + "Login", base + "Operations"],
                  "initTxt": [base + "Login/SuccessTxt", base + "Login/FailTxt", base + "Login/DataTxt"],
                  "contentTxt": [base + "Operations/Text%d" % i for i in range(7)],
                  "device": ACCOUNT_DEVICE, "playerName": SAMPLE_PLAYER}
    mytest = node("Mytest", [{"type": "Mytest", "device": AUTO_RUN_DEVICE}], active=False)
    return panel("Account", [login, ops, mytest], active=True, components=[controller])


def sdk_panel(s):
    base = "Canvas/Panels/Sdk/"
    column = (WIDTH - 3 * MARGIN) // 2
    height, step = 100, 114
    left = [("InitBt", "Start ads", "AdMediationTest.init"),
            ("LoadRvBt", "Load rewarded", "AdMediationTest.LoadRewardedAd"),
            ("ShowRvBt", "Show rewarded", "AdMediationTest.showRewardedAd"),
            ("LoadIsBt", "Load interstitial", "AdMediationTest.LoadInterstitial"),
            ("ShowIsBt", "Show interstitial", "AdMediationTest.showInterstitial"),
            ("ShowBannerBt", "Show banner", "AdMediationTest.ShowBanner"),
            ("HideBannerBt", "Hide banner", "AdMediationTest.HideBanner")]
    right = [("OpenBt", "Open ad test view", "ZolvaSDKTest.Initialize"),
             ("RequestRvBt", "Request rewarded", "ZolvaSDKTest.RequestRewardVideoAd"),
             ("ShowRvBt", "Show rewarded", "ZolvaSDKTest.ShowRewardVideoAd"),
             ("RequestIsBt", "Request interstitial", "ZolvaSDKTest.RequestInterstitialAd"),
             ("ShowIsBt", "Show interstitial", "ZolvaSDKTest.ShowInterstitialAd"),
             ("RequestBannerBt", "Request banner", "ZolvaSDKTest.RequestBannerAd"),
             ("ShowBannerBt", "Show banner", "ZolvaSDKTest.ShowBannerAd"),
             ("HideBannerBt", "Hide banner", "ZolvaSDKTest.HiddenBannnerAd")]
    ads = [heading(s, "Heading", "Ad mediation (test ids)", (0, 0), column)]
    ads += [test_button(s, name, caption, (column, height), (0, 76 + i * step), action, base + "AdMediationTest")
            for i, (name, caption, action) in enumerate(left)]
    view = [heading(s, "Heading", "SDK ad test view", (0, 0), column)]
    view += [test_button(s, name, caption, (column, height), (0, 76 + i * step), action, base + "SdkTestView",
                         colour=s.colour("secondary"), label_colour=s.colour("onSecondary"))
             for i, (name, caption, action) in enumerate(right)]
    bottom = 76 + len(right) * step + 24
    return panel("Sdk", [
        node("AdMediationTest", [top_left((column, 1000), (MARGIN, 24)), {"type": "AdMediationTest"}], ads),
        node("SdkTestView", [top_left((column, 1000), (2 * MARGIN + column, 24))], view),
        test_button(s, "AnalyticsBt", "Log 5 analytics events", (column, height), (MARGIN, 24 + bottom),
                    "AnalyticsServiceTest.OnClick", base + "Analytics"),
        test_button(s, "DiskBt", "Disk space", (column, height), (2 * MARGIN + column, 24 + bottom),
                    "Object.Activate", base + "NativeTest"),
        node("Analytics", [{"type": "AnalyticsServiceTest", "eventPrefix": EVENT_PREFIX}]),
        node("NativeTest", [{"type": "NativeTest"}], active=False),
    ], components=[{"type": "TestAdIds", "appKey": AD_KEY, "interstitialUnitId": INTERSTITIAL_UNIT,
                    "rewardedUnitId": REWARDED_UNIT, "bannerUnitId": BANNER_UNIT}])


def render_panel(s):
    quad = "RenderWorld/Quad"
    width = (WIDTH - 4 * MARGIN) // 3
    height, step = 110, 124
    top = PANEL_HEIGHT - 3 * step - 24
    # Centres in the quad's 1536 x 1536 pixels, one in each quadrant.
    fills = [("FillBottomLeft", "Bottom left", [384, 384]), ("FillBottomRight", "Bottom right", [1152, 384]),
             ("FillTopLeft", "Top left", [384, 1152]), ("FillTopRight", "Top right", [1152, 1152])]
    children = [
        label(s, "Hint", "Drag anywhere to move the camera", (WIDTH - 3 * MARGIN - 140, 64), (MARGIN, 12),
              s.colour("textMuted")),
        # Left of the quad, under the hint.
        node("Sprite", [top_left((240, 240), (MARGIN, 100)), image("#FFFFFFFF"),
                        {"type": "SVGTest", "package": SPRITE_PACKAGE, "sprite": SPRITE_NAME}],
             active=False),
        node("Swatch", [top_left((140, 140), (WIDTH - MARGIN - 140, 12)),
                        image("#FFFFFFFF", "Textures/Diagnostics/colour_swatch"), {"type": "UniqueColors"}],
             active=False),
        label(s, "FillHeading", "Radial fill from the centre of a quarter:", (WIDTH - 2 * MARGIN, 60),
              (MARGIN, top - 70), s.colour("textMuted")),
    ]
    cells = [(name, caption, "RadialFillTest.doTest", quad, args, True) for name, caption, args in fills]
    cells += [("OpaqueBt", "Opaque", "RadialFillTest.ToOpque", quad, None, False),
              ("ClearBt", "Clear", "RadialFillTest.clearRadialLayer", quad, None, False),
              ("CountBt", "Count colours", "Object.Activate", "Canvas/Panels/Render/Swatch", None, False),
              ("SpriteBt", "Load sprite", "Object.Activate", "Canvas/Panels/Render/Sprite", None, False)]
    # Fills first, then the texture's own buttons, three a row.
    order = [0, 1, 4, 2, 3, 5, 6, 7]
    for cell, index in enumerate(order):
        name, caption, action, target, args, primary = cells[index]
        row, column = divmod(cell, 3)
        colours = {} if primary else {"colour": s.colour("secondary"), "label_colour": s.colour("onSecondary")}
        children.append(test_button(s, name, caption, (width, height),
                                    (MARGIN + column * (width + MARGIN), top + row * step), action, target, args,
                                    **colours))
    return panel("Render", children)


def other_panel(s):
    base = "Canvas/Panels/Other/"
    width = (WIDTH - 3 * MARGIN) // 2
    return panel("Other", [
        heading(s, "Heading", "Small test components", (MARGIN, 24), WIDTH - 2 * MARGIN),
        label(s, "BombHint", "Press M: 5 more bombs", (WIDTH - 2 * MARGIN, 80), (MARGIN, 110)),
        test_button(s, "LanguageBt", "Language text 10", (width, 120), (MARGIN, 220), "Object.Activate",
                    base + "TestLanguage"),
        test_button(s, "DatesBt", "Read dates", (width, 120), (2 * MARGIN + width, 220), "Object.Activate",
                    base + "DateTest"),
        node("CommonTest", [{"type": "CommonTest"}]),
        node("CheatManager", [{"type": "CheatManager"}]),
        node("TestLanguage", [{"type": "TestLanguage"}], active=False),
        node("DateTest", [{"type": "DateTest"}], active=False),
        node("Empty", [{"type": "JsonTest"}, {"type": "TestAnimationCurve"}, {"type": "DebugUI"},
                       {"type": "WhiteBugFixer"}, {"type": "TaskPopUp"}]),
    ])


def tabs(s):
    names = [("Account", "Account"), ("Sdk", "SDK"), ("Render", "Render"), ("Other", "Other")]
    width = (WIDTH - 5 * MARGIN) // 4
    return node("Tabs", [top_left((WIDTH, 120), (0, 160))], [
        node(name, [top_left((width, 110), (MARGIN + i * (width + MARGIN), 0)),
                    image(s.colour("secondary"), "UI/Common/button_pill", sliced=True, raycast=True),
                    {"type": "Button", "transition": "Scale", "pressedScale": 0.94}],
             [node("Text", [stretch((16, 0, 16, 0)), text(caption, s.type["caption"], s.colour("textStrong"))])])
        for i, (name, caption) in enumerate(names)])


def canvas(s):
    console_height = HEIGHT - CONSOLE_TOP - 24
    return node("Canvas", [
        {"type": "RectTransform"},
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 10},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [WIDTH, HEIGHT],
         "matchWidthOrHeight": 0},
        {"type": "GraphicRaycaster"},
    ], [
        node("Header", [top_left((WIDTH, PANEL_TOP), (0, 0)), image(s.colour("background"))], [
            label(s, "Title", "Diagnostics", (WIDTH - 2 * MARGIN, 120), (MARGIN, 30), font=s.type["title"]),
        ]),
        tabs(s),
        # The render panel leaves its middle clear for the world camera; the others cover it.
        node("Panels", [stretch()], [
            node("Backdrop", [top_left((WIDTH, PANEL_HEIGHT), (0, PANEL_TOP)), image(s.colour("background"))]),
            account_panel(s), sdk_panel(s), render_panel(s), other_panel(s),
        ]),
        node("ConsoleBackdrop", [top_left((WIDTH, HEIGHT - CONSOLE_TOP + 16), (0, CONSOLE_TOP - 16)),
                                 image(s.colour("background"))]),
        node("Console", [top_left((WIDTH - 2 * MARGIN, console_height), (MARGIN, CONSOLE_TOP)),
                         image(s.colour("textStrong"), "UI/Common/panel", sliced=True)], [
            node("Lines", [stretch((28, 20, 28, 20)),
                           text("", 32, s.colour("onPrimary"), "UpperLeft"), {"type": "DiagnosticsConsole"}]),
        ]),
    ])


def render_world():
    # Orthographic size 5: ten units over the screen's height, so a unit is 220.8 reference pixels.
    return {"name": "RenderWorld", "active": False, "children": [
        {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "DragTest", "touchModifier": 20}]},
        {"name": "Quad", "position": [0, 1.78, 0], "scale": [3.0, 3.0, 1],
         "components": [{"type": "RadialFillTest"}]},
    ]}


def scene(s):
    panels = "Canvas/Panels/"
    tab_root = "Canvas/Tabs/"
    root = node(ROOT, [{"type": "TestPanels", "selectedColor": s.colour("accentLilac"),
                        "idleColor": s.colour("secondary"), "tabs": [
                            {"button": tab_root + "Account", "show": [panels + "Account", panels + "Backdrop"]},
                            {"button": tab_root + "Sdk", "show": [panels + "Sdk", panels + "Backdrop"]},
                            {"button": tab_root + "Render", "show": [panels + "Render", "RenderWorld"]},
                            {"button": tab_root + "Other", "show": [panels + "Other", panels + "Backdrop"]}]}],
                [canvas(s), render_world()])
    del root["layer"]
    return {"objects": [root]}


def main(argv):
    check = "--check" in argv
    folders = [a for a in argv if not a.startswith("--")]
    assets = pathlib.Path(folders[0]) if folders else ASSETS
    style = Style(json.loads((assets / "UI" / "Style" / "Style.json").read_text()))
    path = assets / "Scenes" / "diagnostics.json"
    wanted = json.dumps(scene(style), indent=1, ensure_ascii=False) + "\n"
    if check:
        if not path.exists() or path.read_text() != wanted:
            print("the diagnostics scene differs from what tools/uiart/diagnostics_scene.py writes:", path)
            return 1
        return 0
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(wanted)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
