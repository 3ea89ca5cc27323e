// Widget tweens and the template registration of every UI component.

#include "engine/core/EngineServices.h"
#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Ui.h"

#include <array>
#include <cmath>
#include <string_view>

namespace engine {

// ---- tweens ----

Tween DoFade(Graphic& graphic, float endAlpha, float duration) {
    // The lambdas copy this pointer because they run after the function has returned. The graphic
    // must therefore stay alive for as long as the tween can still step.
    Graphic* target = &graphic;
    // One lambda reads the alpha and the other writes it back on each step. SetTarget records the
    // widget on the tween, and the other tweens below are built the same way.
    return TweenManager::Current()
        .To([target] { return target->Alpha(); }, [target](float a) { target->SetAlpha(a); }, endAlpha,
            duration)
        .SetTarget(target);
}

// Each step that changes the colour goes through Graphic::SetColor, which marks the vertices dirty
// because the colour is baked into them. A colour tween therefore rebuilds the mesh as it runs.
Tween DoColor(Graphic& graphic, Color end, float duration) {
    Graphic* target = &graphic;
    return TweenManager::Current()
        .To([target] { return target->GetColor(); }, [target](Color c) { target->SetColor(c); }, end,
            duration)
        .SetTarget(target);
}

// Writes the alpha on the group and sets no colour on any graphic.
Tween DoFade(CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* target = &group;
    return TweenManager::Current()
        .To([target] { return target->Alpha(); }, [target](float a) { target->SetAlpha(a); }, endAlpha,
            duration)
        .SetTarget(target);
}

// SetFillAmount clamps to 0..1 and ignores a value equal to the current one. An easing curve that
// overshoots to 1.1 is held at 1, and steps spent at the limit cause no rebuild.
Tween DoFillAmount(UiImage& image, float end, float duration) {
    UiImage* target = &image;
    return TweenManager::Current()
        .To([target] { return target->FillAmount(); }, [target](float v) { target->SetFillAmount(v); }, end,
            duration)
        .SetTarget(target);
}

Tween DoSizeDelta(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* target = &rect;
    return TweenManager::Current()
        .To([target] { return target->SizeDelta(); }, [target](Vector2 v) { target->SetSizeDelta(v); }, end,
            duration)
        .SetTarget(target);
}

// Writes both coordinates on every step, so it competes with DoAnchorPosX or DoAnchorPosY running
// on the same rect.
Tween DoAnchorPos(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* target = &rect;
    return TweenManager::Current()
        .To([target] { return target->AnchoredPosition(); },
            [target](Vector2 v) { target->SetAnchoredPosition(v); }, end, duration)
        .SetTarget(target);
}

Tween DoAnchorPosX(RectTransform& rect, float end, float duration) {
    RectTransform* target = &rect;
    return TweenManager::Current()
        .To([target] { return target->AnchoredPosition().x; },
            [target](float x) {
                // y is read afresh on each step and not captured at the start, so a DoAnchorPosY
                // on the same rect can run at the same time without either undoing the other.
                target->SetAnchoredPosition({x, target->AnchoredPosition().y});
            },
            end, duration)
        .SetTarget(target);
}

Tween DoAnchorPosY(RectTransform& rect, float end, float duration) {
    RectTransform* target = &rect;
    return TweenManager::Current()
        .To([target] { return target->AnchoredPosition().y; },
            [target](float y) {
                // The mirror of the x case: the current x is kept, whatever has moved it since the
                // tween began.
                target->SetAnchoredPosition({target->AnchoredPosition().x, y});
            },
            end, duration)
        .SetTarget(target);
}

// Font sizes are whole numbers but the tween runs in floats, so each step is rounded: 24.6 becomes
// 25. Text::SetFontSize returns early for an unchanged size, so going from 10 to 12 lays the text
// out again when the rounded size changes and not on each frame.
Tween DoFontSize(Text& text, int end, float duration) {
    Text* target = &text;
    return TweenManager::Current()
        .To([target] { return static_cast<float>(target->FontSize()); },
            [target](float size) { target->SetFontSize(static_cast<int>(std::lround(size))); },
            static_cast<float>(end), duration)
        .SetTarget(target);
}

// ---- sprites for templates ----

namespace {

// An enum value by its name in a table; an unknown name is an error.
template <typename E, std::size_t N>
Result<E> EnumFromJson(const Json& json, const std::array<std::string_view, N>& names) {
    if (!json.is_string()) return Error("expected a name");
    const std::string text = json.get<std::string>();
    // The position of the name becomes the enum value, so a table must list its names in the order
    // of the enumerators, counting from 0. In kAnchors "MiddleCenter" is at index 4 and gives the
    // TextAnchor with value 4. The match is exact, including case.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text) return static_cast<E>(i);
    return Error("unknown value \"" + text + "\"");
}

// Shared by text alignment and the layout groups' child alignment. The order has to follow
// TextAnchor, row by row from the top, because EnumFromJson casts the index.
constexpr std::array<std::string_view, 9> kAnchors{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                   "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                   "LowerLeft",  "LowerCenter",  "LowerRight"};

// Builds a template setter for an enum property. T and E are named by the caller, while the table
// length and the setter's type are deduced from the arguments.
template <typename T, typename E, std::size_t N, typename S>
std::function<Status(T&, const Json&, TemplateContext&)> EnumSetter(
    const std::array<std::string_view, N>& names, S set) {
    // The table is captured by value, so callers may pass a temporary or a local array. The names
    // themselves are views and must point at text that outlives the registry, as string literals
    // do.
    return [names, set](T& component, const Json& json, TemplateContext&) -> Status {
        Result<E> value = EnumFromJson<E>(json, names);
        // A bad name is returned as an error before the component is touched, so it keeps its
        // previous value.
        if (!value) return value.GetError();
        set(component, *value);
        return {};
    };
}

// A reference to another node of the template, resolved once the tree exists.
template <typename T, typename S>
std::function<Status(T&, const Json&, TemplateContext&)> NodeSetter(S set) {
    // The JSON holds the path of another node, which may not exist yet while this component is
    // being read. A non-string is refused at once, but the lookup itself waits for the context.
    return [set](T& component, const Json& json, TemplateContext& context) -> Status {
        if (!json.is_string()) return Error("expected a node path");
        // The deferred callback keeps this address, so the component must not move or be destroyed
        // before the context resolves its paths.
        T* target = &component;
        // A path that leads to no node skips the setter and leaves the reference as it was. A node
        // that is found but lacks the wanted component is different: setters that pass on
        // GetComponent then store null.
        context.ResolveLater(json.get<std::string>(), [target, set](Object* node) {
            if (node) set(*target, *node);
        });
        return {};
    };
}

// The order is left, right, top, bottom, which differs from a sprite's border (left, bottom,
// right, top). The size check comes first because the indexing at the end relies on four elements.
Result<RectOffset> OffsetFromJson(const Json& json) {
    if (!json.is_array() || json.size() != 4) return Error("expected [left, right, top, bottom]");
    for (const Json& v : json)
        if (!v.is_number()) return Error("expected numbers");
    // The values are read as integers, so padding is in whole units even though the check above
    // lets fractions through.
    return RectOffset{json[0].get<int>(), json[1].get<int>(), json[2].get<int>(), json[3].get<int>()};
}

// Adds the properties shared by the linear groups and the grid. It takes the builder by reference,
// so callers keep it in a named variable and go on adding their own properties.
template <typename G>
void RegisterGroupCommon(TypeBuilder<G>& builder) {
    builder
        .Custom("padding",
                [](G& group, const Json& json, TemplateContext&) -> Status {
                    Result<RectOffset> padding = OffsetFromJson(json);
                    if (!padding) return padding.GetError();
                    group.SetPadding(*padding);
                    return {};
                })
        .Custom("childAlignment",
                EnumSetter<G, TextAnchor>(kAnchors, [](G& g, TextAnchor a) { g.SetChildAlignment(a); }));
}

// Horizontal and vertical groups have the same setters, so one template serves both and a property
// added here appears on both.
template <typename G>
void RegisterLinearGroup(std::string name) {
    auto builder = TypeRegistry::Instance().Register<G>(std::move(name));
    RegisterGroupCommon(builder);
    builder.Property("spacing", &G::SetSpacing)
        .Property("childControlWidth", &G::SetChildControlWidth)
        .Property("childControlHeight", &G::SetChildControlHeight)
        .Property("childForceExpandWidth", &G::SetChildForceExpandWidth)
        .Property("childForceExpandHeight", &G::SetChildForceExpandHeight);
}

// Adds what image, raw image and text have in common, so that a template spells these two names
// alike for each of them.
template <typename G>
void RegisterGraphicCommon(TypeBuilder<G>& builder) {
    builder.Property("color", &G::SetColor).Property("raycastTarget", &G::SetRaycastTarget);
}
}  // namespace

// Looks a sprite up through whichever loader is registered as a service. With no loader, or one
// whose resolve function is not set, the result is null and not an error, so templates can still
// be built without sprites.
SpriteRef ResolveUiSprite(std::string_view path) {
    const UiSpriteLoader* loader = FindService<UiSpriteLoader>();
    return loader && loader->resolve ? loader->resolve(path) : nullptr;
}

// ---- registration ----

void RegisterUiTypes() {
    // The names below are what templates are written with. Renaming one breaks the templates that
    // use it, while the C++ classes can be renamed freely.
    TypeRegistry& registry = TypeRegistry::Instance();

    registry.Register<RectTransform>("RectTransform")
        .Property("anchorMin", &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::SetAnchoredPosition)
        .Property("offsetMin", &RectTransform::SetOffsetMin)
        .Property("offsetMax", &RectTransform::SetOffsetMax);

    // The render mode names follow the order of RenderMode: index 0 is the overlay and index 1 the
    // camera mode.
    registry.Register<Canvas>("Canvas")
        .Custom("renderMode", EnumSetter<Canvas, RenderMode>(
                                  std::array<std::string_view, 2>{"ScreenSpaceOverlay", "ScreenSpaceCamera"},
                                  [](Canvas& c, RenderMode m) { c.SetRenderMode(m); }))
        .Property("sortingOrder", &Canvas::SetSortingOrder)
        .Property("overrideSorting", &Canvas::SetOverrideSorting)
        .Property("pixelPerfect", &Canvas::SetPixelPerfect)
        .Property("planeDistance", &Canvas::SetPlaneDistance);
    registry.Register<CanvasScaler>("CanvasScaler")
        .Property("referenceResolution", &CanvasScaler::SetReferenceResolution)
        .Property("matchWidthOrHeight", &CanvasScaler::SetMatchWidthOrHeight)
        .Custom("uiScaleMode",
                EnumSetter<CanvasScaler, CanvasScaler::ScaleMode>(
                    std::array<std::string_view, 2>{"ConstantPixelSize", "ScaleWithScreenSize"},
                    [](CanvasScaler& s, CanvasScaler::ScaleMode m) { s.SetUiScaleMode(m); }));
    registry.Register<CanvasGroup>("CanvasGroup")
        .Property("alpha", &CanvasGroup::SetAlpha)
        .Property("interactable", &CanvasGroup::SetInteractable)
        .Property("blocksRaycasts", &CanvasGroup::SetBlocksRaycasts)
        .Property("ignoreParentGroups", &CanvasGroup::SetIgnoreParentGroups);
    // These four take no settings from a template; naming one simply adds the component with its
    // defaults.
    registry.Register<GraphicRaycaster>("GraphicRaycaster");
    registry.Register<SafeAreaFitter>("SafeAreaFitter");
    registry.Register<RectMask2D>("RectMask2D");
    registry.Register<EventSystem>("EventSystem");

    {
        // The template name is "Image" though the class is UiImage. The block keeps the builder's
        // name local, since the helper needs a variable to refer to.
        auto image = registry.Register<UiImage>("Image");
        RegisterGraphicCommon(image);
        image
            .Custom("sprite",
                    [](UiImage& target, const Json& json, TemplateContext&) -> Status {
                        // Only the wrong JSON type is an error here. A well-formed path that finds
                        // nothing passes null to SetSprite and still succeeds, so a template with
                        // missing art loads.
                        if (!json.is_string()) return Error("expected a sprite path");
                        // A missing sprite leaves a plain rectangle in the image's colour.
                        target.SetSprite(ResolveUiSprite(json.get<std::string>()));
                        return {};
                    })
            .Custom("imageType", EnumSetter<UiImage, UiImage::Type>(
                                     std::array<std::string_view, 4>{"Simple", "Sliced", "Tiled", "Filled"},
                                     [](UiImage& i, UiImage::Type t) { i.SetType(t); }))
            .Custom("fillMethod", EnumSetter<UiImage, UiImage::FillMethod>(
                                      std::array<std::string_view, 5>{"Horizontal", "Vertical", "Radial90",
                                                                      "Radial180", "Radial360"},
                                      [](UiImage& i, UiImage::FillMethod m) { i.SetFillMethod(m); }))
            .Property("fillAmount", &UiImage::SetFillAmount)
            .Property("fillOrigin", &UiImage::SetFillOrigin)
            .Property("fillClockwise", &UiImage::SetFillClockwise)
            .Property("fillCenter", &UiImage::SetFillCenter)
            .Property("preserveAspect", &UiImage::SetPreserveAspect);
    }
    {
        auto raw = registry.Register<RawImage>("RawImage");
        RegisterGraphicCommon(raw);
        raw.Custom("uvRect", [](RawImage& target, const Json& json, TemplateContext&) -> Status {
            // Reads the rectangle as a four-part vector, since that conversion already exists and
            // reports malformed input.
            Result<Vector4> v = FromJson<Vector4>(json);
            if (!v) return v.GetError();
            // The parts are x, y, width and height, not two corners: [0.5, 0, 0.5, 1] shows the
            // right half of the texture.
            target.SetUvRect({v->x, v->y, v->z, v->w});
            return {};
        });
    }
    {
        auto text = registry.Register<Text>("Text");
        RegisterGraphicCommon(text);
        text.Property("text", &Text::SetText)
            .Property("fontSize", &Text::SetFontSize)
            .Property("bestFit", &Text::SetResizeTextForBestFit)
            .Property("bestFitMinSize", &Text::SetResizeTextMinSize)
            .Property("bestFitMaxSize", &Text::SetResizeTextMaxSize)
            .Custom("alignment",
                    EnumSetter<Text, TextAnchor>(kAnchors, [](Text& t, TextAnchor a) { t.SetAlignment(a); }));
    }

    // One table for Button and Toggle, which share Selectable::Transition. Each setter takes its
    // own copy, so this local may go out of scope.
    const std::array<std::string_view, 3> transitions{"None", "ColorTint", "Scale"};
    registry.Register<Button>("Button")
        .Property("interactable", &Button::SetInteractable)
        .Property("pressedScale", &Button::SetPressedScale)
        .Custom("transition",
                EnumSetter<Button, Selectable::Transition>(
                    transitions, [](Button& b, Selectable::Transition t) { b.SetTransition(t); }))
        .Custom("targetGraphic", NodeSetter<Button>([](Button& b, Object& node) {
                    // A node without a Graphic passes null here, which replaces any target set
                    // earlier.
                    b.SetTargetGraphic(node.GetComponent<Graphic>());
                }));
    // The initial state goes through the setter without notification, so that loading a template
    // does not report a change as a click would. The three node references are filled in later,
    // when the tree exists.
    registry.Register<Toggle>("Toggle")
        .Property("isOn", &Toggle::SetIsOnWithoutNotify)
        .Property("interactable", &Toggle::SetInteractable)
        .Custom("transition",
                EnumSetter<Toggle, Selectable::Transition>(
                    transitions, [](Toggle& t, Selectable::Transition v) { t.SetTransition(v); }))
        .Custom("targetGraphic", NodeSetter<Toggle>([](Toggle& t, Object& node) {
                    t.SetTargetGraphic(node.GetComponent<Graphic>());
                }))
        .Custom("graphic", NodeSetter<Toggle>(
                               [](Toggle& t, Object& node) { t.SetGraphic(node.GetComponent<Graphic>()); }))
        .Custom("group", NodeSetter<Toggle>(
                             [](Toggle& t, Object& node) { t.SetGroup(node.GetComponent<ToggleGroup>()); }));
    registry.Register<ToggleGroup>("ToggleGroup").Property("allowSwitchOff", &ToggleGroup::SetAllowSwitchOff);

    // content and viewport are node paths resolved after the tree is built. GetRectTransform
    // returns a reference, so these setters receive a real address whenever the node was found.
    registry.Register<ScrollRect>("ScrollRect")
        .Property("horizontal", &ScrollRect::SetHorizontal)
        .Property("vertical", &ScrollRect::SetVertical)
        .Property("elasticity", &ScrollRect::SetElasticity)
        .Property("inertia", &ScrollRect::SetInertia)
        .Property("decelerationRate", &ScrollRect::SetDecelerationRate)
        .Property("scrollSensitivity", &ScrollRect::SetScrollSensitivity)
        .Custom("movementType", EnumSetter<ScrollRect, ScrollRect::MovementType>(
                                    std::array<std::string_view, 3>{"Unrestricted", "Elastic", "Clamped"},
                                    [](ScrollRect& s, ScrollRect::MovementType m) { s.SetMovementType(m); }))
        .Custom("content", NodeSetter<ScrollRect>(
                               [](ScrollRect& s, Object& node) { s.SetContent(&GetRectTransform(node)); }))
        .Custom("viewport", NodeSetter<ScrollRect>(
                                [](ScrollRect& s, Object& node) { s.SetViewport(&GetRectTransform(node)); }));

    RegisterLinearGroup<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    RegisterLinearGroup<VerticalLayoutGroup>("VerticalLayoutGroup");
    {
        // The grid shares padding and child alignment with the linear groups, but not their child
        // control and force-expand properties, so it does not go through RegisterLinearGroup.
        auto grid = registry.Register<GridLayoutGroup>("GridLayoutGroup");
        RegisterGroupCommon(grid);
        grid.Property("cellSize", &GridLayoutGroup::SetCellSize)
            .Property("spacing", &GridLayoutGroup::SetSpacing)
            .Property("constraintCount", &GridLayoutGroup::SetConstraintCount)
            .Custom("constraint",
                    EnumSetter<GridLayoutGroup, GridLayoutGroup::Constraint>(
                        std::array<std::string_view, 3>{"Flexible", "FixedColumnCount", "FixedRowCount"},
                        [](GridLayoutGroup& g, GridLayoutGroup::Constraint c) { g.SetConstraint(c); }))
            .Custom("startCorner",
                    EnumSetter<GridLayoutGroup, GridLayoutGroup::Corner>(
                        std::array<std::string_view, 4>{"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"},
                        [](GridLayoutGroup& g, GridLayoutGroup::Corner c) { g.SetStartCorner(c); }))
            .Custom("startAxis", EnumSetter<GridLayoutGroup, GridLayoutGroup::Axis>(
                                     std::array<std::string_view, 2>{"Horizontal", "Vertical"},
                                     [](GridLayoutGroup& g, GridLayoutGroup::Axis a) { g.SetStartAxis(a); }));
    }
    // Both axes use the same names, in the order of FitMode.
    const std::array<std::string_view, 3> fits{"Unconstrained", "MinSize", "PreferredSize"};
    registry.Register<ContentSizeFitter>("ContentSizeFitter")
        .Custom("horizontalFit",
                EnumSetter<ContentSizeFitter, ContentSizeFitter::FitMode>(
                    fits, [](ContentSizeFitter& f, ContentSizeFitter::FitMode m) { f.SetHorizontalFit(m); }))
        .Custom("verticalFit",
                EnumSetter<ContentSizeFitter, ContentSizeFitter::FitMode>(
                    fits, [](ContentSizeFitter& f, ContentSizeFitter::FitMode m) { f.SetVerticalFit(m); }));
    // These bind the data members directly, with no setter in between to clamp or react to a
    // value.
    registry.Register<LayoutElement>("LayoutElement")
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("ignoreLayout", &LayoutElement::ignoreLayout);
}

}  // namespace engine
