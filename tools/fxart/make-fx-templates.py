#!/usr/bin/env python3
"""Writes the fourteen effect-layer templates (assets/LayerFXPrefabs/<name>.json and <name>_rect.json),
the completion page's effects (assets/Effect/Complete), the canvas's burst (assets/Effect/GeneralParticle)
and the tutorial end page's butterfly (assets/Effect/ButterFlyCamera, assets/animations/Effect/ButterFly).

Each template is authored in view units for its base view, centred on the picture: 1020 x 1020 for
a square view and 860 x 1865 for the portrait ("_rect") one; FXLayer scales it to the shown height.
Run from the repository root; the output is committed.
"""
import json
import os

OUT = os.path.join("assets", "LayerFXPrefabs")
SPRITES = "LayerFXPrefabs/Sprites/"


def fade(peak=1.0, inAt=0.15, outAt=0.75):
    return [{"time": 0, "color": [1, 1, 1, 0]}, {"time": inAt, "color": [1, 1, 1, peak]},
            {"time": outAt, "color": [1, 1, 1, peak]}, {"time": 1, "color": [1, 1, 1, 0]}]


def emitter(name, sprite, particles, position=(0, 0, 0), rotation=(0, 0, 0), order=0):
    return {"name": name, "position": list(position), "rotation": list(rotation),
            "components": [{"type": "ParticleSystem", "sprite": SPRITES + sprite, "sortingLayer": "Default",
                            "sortingOrder": order, "particles": particles}]}


def rainbow(w, h):
    return [
        emitter("Arc", "fx_rainbow", {
            "duration": 6, "loop": True, "rate": 0, "bursts": [{"time": 0, "count": 1}],
            "startLifetime": 6, "startSpeed": 0, "startSize": w * 0.95, "shape": "point",
            "colorOverLife": fade(0.7, 0.2, 0.8), "maxParticles": 2, "seed": 11}, (0, h * 0.12, 0)),
        emitter("Sparkles", "fx_sparkle", {
            "rate": 7, "startLifetime": [1.4, 2.4], "startSpeed": [10, 35], "startSize": [18, 42],
            "startColor": [1, 0.95, 0.75, 1], "rotationSpeed": 80, "shape": "box",
            "boxSize": [w * 0.85, h * 0.35], "sizeOverLife": [[0, 0.3], [0.5, 1], [1, 0.2]],
            "colorOverLife": fade(), "maxParticles": 40, "seed": 12}, (0, h * 0.2, 0), order=1),
    ]


def wind(w, h):
    # Emitters turned a quarter so that "up" blows to the right.
    return [
        emitter("Gusts", "fx_streak", {
            "rate": 9, "startLifetime": [1.4, 2.0], "startSpeed": [650, 900], "startSize": [120, 220],
            "startRotation": 90, "startColor": [0.88, 0.95, 1, 0.85], "shape": "box", "boxSize": [h * 0.9, 4],
            "colorOverLife": fade(0.85, 0.2, 0.6), "maxParticles": 40, "seed": 21},
            (-w * 0.62, 0, 0), (0, 0, -90)),
        emitter("Leaves", "fx_petal", {
            "rate": 5, "startLifetime": [2.4, 3.2], "startSpeed": [380, 520], "startSize": [28, 44],
            "startRotation": [0, 360], "rotationSpeed": 220, "startColor": [0.55, 0.82, 0.42, 1],
            "shape": "box", "boxSize": [h * 0.8, 4], "colorOverLife": fade(1, 0.1, 0.8),
            "maxParticles": 16, "seed": 22}, (-w * 0.6, 0, 0), (0, 0, -90), order=1),
    ]


def petals(w, h):
    return [
        emitter("Petals", "fx_petal", {
            "rate": 7, "startLifetime": [8, 9], "startSpeed": [-150, -100], "startSize": [26, 46],
            "startRotation": [0, 360], "rotationSpeed": 70, "startColor": [1, 0.72, 0.8, 1],
            "gravity": 0.5, "shape": "box", "boxSize": [w * 1.05, 4],
            "colorOverLife": fade(1, 0.05, 0.85), "maxParticles": 80, "seed": 31},
            (0, h * 0.55, 0)),
        emitter("PalePetals", "fx_petal", {
            "rate": 4, "startLifetime": [9, 10], "startSpeed": [-120, -80], "startSize": [18, 30],
            "startRotation": [0, 360], "rotationSpeed": -50, "startColor": [1, 0.9, 0.93, 1],
            "gravity": 0.4, "shape": "box", "boxSize": [w * 1.05, 4],
            "colorOverLife": fade(0.9, 0.05, 0.85), "maxParticles": 40, "seed": 32},
            (0, h * 0.55, 0), order=1),
    ]


def rain(w, h):
    return [
        emitter("Drops", "fx_drop", {
            "rate": 60, "startLifetime": [0.9, 1.2], "startSpeed": [-1400, -1100], "startSize": [80, 120],
            "startColor": [0.82, 0.9, 1, 0.9], "shape": "box", "boxSize": [w * 1.25, 4],
            "colorOverLife": fade(0.9, 0.1, 0.8), "maxParticles": 120, "seed": 41},
            (w * 0.08, h * 0.55, 0), (0, 0, -8)),
    ]


def spotlight(w, h):
    size = max(w, h) * 1.05
    top = h * 0.5
    return [
        emitter("BeamLeft", "fx_beam", {
            "duration": 5, "rate": 0, "bursts": [{"time": 0, "count": 1}], "startLifetime": 5,
            "startSpeed": 0, "startSize": size, "startRotation": -22, "startColor": [1, 0.93, 0.7, 0.8],
            "shape": "point", "colorOverLife": fade(0.8, 0.25, 0.7), "maxParticles": 2, "seed": 51},
            (-w * 0.2, top - size * 0.45, 0)),
        emitter("BeamRight", "fx_beam", {
            "duration": 5, "startDelay": 2.5, "rate": 0, "bursts": [{"time": 0, "count": 1}],
            "startLifetime": 5, "startSpeed": 0, "startSize": size, "startRotation": 22,
            "startColor": [0.85, 0.9, 1, 0.8], "shape": "point", "colorOverLife": fade(0.8, 0.25, 0.7),
            "maxParticles": 2, "seed": 52}, (w * 0.2, top - size * 0.45, 0)),
        emitter("Dust", "fx_glow", {
            "rate": 8, "startLifetime": [2, 3.5], "startSpeed": [8, 25], "startSize": [8, 18],
            "startColor": [1, 0.95, 0.8, 0.9], "shape": "box", "boxSize": [w * 0.7, h * 0.6],
            "colorOverLife": fade(0.9), "maxParticles": 40, "seed": 53}, (0, -h * 0.1, 0), order=1),
    ]


def snow(w, h):
    return [
        emitter("Flakes", "fx_snowflake", {
            "rate": 7, "startLifetime": [11, 13], "startSpeed": [-120, -80], "startSize": [22, 44],
            "startRotation": [0, 360], "rotationSpeed": 35, "startColor": [1, 1, 1, 0.95],
            "shape": "box", "boxSize": [w * 1.05, 4], "colorOverLife": fade(0.95, 0.04, 0.9),
            "maxParticles": 120, "seed": 61}, (0, h * 0.55, 0)),
        emitter("Specks", "fx_glow", {
            "rate": 10, "startLifetime": [9, 11], "startSpeed": [-150, -100], "startSize": [8, 16],
            "startColor": [1, 1, 1, 0.8], "shape": "box", "boxSize": [w * 1.05, 4],
            "colorOverLife": fade(0.8, 0.04, 0.9), "maxParticles": 140, "seed": 62},
            (0, h * 0.55, 0), order=1),
    ]


def stars(w, h):
    return [
        emitter("Stars", "fx_star", {
            "rate": 12, "startLifetime": [1.6, 2.6], "startSpeed": [0, 12], "startSize": [30, 70],
            "startRotation": [0, 360], "rotationSpeed": 40, "startColor": [1, 0.86, 0.35, 1],
            "shape": "box", "boxSize": [w * 0.9, h * 0.9], "sizeOverLife": [[0, 0], [0.4, 1], [1, 0]],
            "maxParticles": 60, "seed": 71}),
        emitter("Twinkles", "fx_sparkle", {
            "rate": 9, "startLifetime": [0.8, 1.4], "startSpeed": 0, "startSize": [16, 36],
            "startColor": [1, 1, 0.9, 1], "shape": "box", "boxSize": [w * 0.95, h * 0.95],
            "sizeOverLife": [[0, 0], [0.5, 1], [1, 0]], "maxParticles": 40, "seed": 72},
            order=1),
    ]


EFFECTS = {"caihong_fx": rainbow, "feng_fx": wind, "huaban_fx": petals, "rain_fx": rain,
           "shedeng_fx": spotlight, "xuehua_fx": snow, "xingxing_fx": stars}


# The completion page's effects (view units of the page) and the canvas's burst (world units).
CONFETTI = [[1, 0.45, 0.5, 1], [1, 0.8, 0.3, 1], [0.45, 0.8, 1, 1], [0.6, 0.9, 0.5, 1], [0.8, 0.6, 1, 1]]


def burst(name, sprite, count, speed, size, colour, lifetime=(0.8, 1.4), gravity=0.0, seed=1, spin=0,
          shape="circle", radius=1.0, angle=25.0):
    return emitter(name, sprite, {
        "duration": 2, "loop": False, "rate": 0, "bursts": [{"time": 0, "count": count}],
        "startLifetime": list(lifetime), "startSpeed": list(speed), "startSize": list(size),
        "startRotation": [0, 360], "rotationSpeed": spin, "startColor": colour, "gravity": gravity,
        "shape": shape, "radius": radius, "angle": angle, "sizeOverLife": [[0, 1], [0.7, 0.8], [1, 0]],
        "colorOverLife": fade(1, 0.02, 0.6), "maxParticles": count, "seed": seed})


def completion_effects():
    effects = {
        "crown_fx": [burst("Stars", "fx_star", 24, (250, 520), (36, 70), [1, 0.85, 0.3, 1], seed=81, spin=120,
                           shape="cone", radius=20, angle=40),
                     burst("Glints", "fx_sparkle", 16, (120, 300), (30, 60), [1, 1, 0.85, 1], seed=82)],
        "ribbon_fx": [burst("Confetti%d" % i, "fx_confetti", 14, (420, 760), (18, 30), CONFETTI[i],
                            lifetime=(1.6, 2.4), gravity=40, seed=90 + i, spin=400, shape="cone", radius=10,
                            angle=35) for i in range(len(CONFETTI))],
        "firework1_fx": [burst("Sparks", "fx_glow", 56, (320, 420), (24, 36), [1, 0.6, 0.65, 1],
                               lifetime=(0.9, 1.2), gravity=15, seed=101),
                         burst("Core", "fx_sparkle", 6, (20, 60), (50, 90), [1, 0.95, 0.9, 1], seed=102)],
        "firework2_fx": [burst("Sparks", "fx_glow", 56, (320, 420), (24, 36), [0.55, 0.85, 1, 1],
                               lifetime=(0.9, 1.2), gravity=15, seed=111),
                         burst("Core", "fx_sparkle", 6, (20, 60), (50, 90), [1, 1, 0.9, 1], seed=112)],
        "gather_ball": [emitter("Gather", "fx_glow", {
            "rate": 30, "startLifetime": [0.6, 0.9], "startSpeed": [-260, -200], "startSize": [14, 26],
            "startColor": [1, 0.95, 0.7, 1], "shape": "circle", "radius": 180,
            "colorOverLife": fade(1, 0.2, 0.8), "maxParticles": 40, "seed": 121}),
            emitter("Ball", "fx_glow", {
                "rate": 3, "startLifetime": 1.0, "startSpeed": 0, "startSize": [120, 150],
                "startColor": [1, 0.9, 0.6, 0.8], "shape": "point", "sizeOverLife": [[0, 0.6], [0.5, 1], [1, 0.6]],
                "colorOverLife": fade(0.8, 0.3, 0.7), "maxParticles": 4, "seed": 122}, order=1)],
    }
    general = [burst("Stars", "fx_star", 20, (2.5, 5.0), (0.35, 0.7), [1, 0.85, 0.3, 1], seed=131, spin=120),
               burst("Confetti", "fx_confetti", 30, (3.0, 6.0), (0.18, 0.3), [1, 0.5, 0.6, 1],
                     lifetime=(1.2, 1.8), gravity=0.6, seed=132, spin=400),
               burst("Glints", "fx_sparkle", 12, (1.0, 3.0), (0.4, 0.8), [1, 1, 0.9, 1], seed=133)]
    folder = os.path.join("assets", "Effect", "Complete")
    os.makedirs(folder, exist_ok=True)
    for name, children in effects.items():
        with open(os.path.join(folder, name + ".json"), "w") as f:
            json.dump({"name": name, "children": children}, f, indent=2)
            f.write("\n")
    with open(os.path.join("assets", "Effect", "GeneralParticle.json"), "w") as f:
        json.dump({"name": "GeneralParticle", "children": general}, f, indent=2)
        f.write("\n")
    # Shown when the tutorial end page's sweep ends: the finished picture (the page gives it its
    # texture) flies up flapping; the callback ends the page's show after 1.5 s and removes it.
    ui = {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
          "sizeDelta": [560, 560], "anchoredPosition": [0, 0]}
    butterfly = {"name": "butterfly01", "active": False, "layer": 5,
                 "components": [ui, {"type": "RawImage", "color": "#FFFFFFFF", "raycastTarget": False},
                                {"type": "Animator", "controller": "Effect/ButterFly"},
                                {"type": "AnimatorCallback", "totalTime": 1.5}]}
    root = {"name": "ButterFlyCamera", "layer": 5,
            "components": [dict(ui, anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])],
            "children": [butterfly]}
    with open(os.path.join("assets", "Effect", "ButterFlyCamera.json"), "w") as f:
        json.dump(root, f, indent=2)
        f.write("\n")
    flaps = [[round(i * 0.1875, 4), 1 if i % 2 == 0 else 0.25] for i in range(9)]
    fly = {"name": "ButterFly", "clips": [{"name": "fly", "length": 1.5, "curves": [
        {"property": "localScale.x", "keys": flaps},
        {"property": "localScale.y", "keys": [[0, 1], [1.5, 0.6]]},
        {"property": "localPosition.x", "keys": [[0, 0], [0.75, 120], [1.5, -60]]},
        {"property": "localPosition.y", "keys": [[0, 0], [1.5, 1300]]}]}]}
    os.makedirs(os.path.join("assets", "animations", "Effect"), exist_ok=True)
    with open(os.path.join("assets", "animations", "Effect", "ButterFly.json"), "w") as f:
        json.dump(fly, f, indent=2)
        f.write("\n")


def main():
    completion_effects()
    for name, build in EFFECTS.items():
        for suffix, (w, h) in (("", (1020, 1020)), ("_rect", (860, 1865))):
            node = {"name": name + suffix, "children": build(w, h)}
            with open(os.path.join(OUT, name + suffix + ".json"), "w") as f:
                json.dump(node, f, indent=2)
                f.write("\n")


if __name__ == "__main__":
    main()
