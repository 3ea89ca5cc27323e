#include "ui/WidgetTypes.h"

#include "ui/Effects.h"
#include "ui/HorPageController.h"
#include "ui/InputHelpers.h"
#include "ui/MiniWidgets.h"
#include "ui/ScrollViews.h"
#include "ui/UIWarpContent.h"

#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"

#include <string>

namespace {

using engine::Json;
using engine::Status;
using engine::TemplateContext;

// An enumeration field from its number.
template <typename T, typename E>
std::function<Status(T&, const Json&, TemplateContext&)> EnumField(E T::*field, int count) {
    return [field, count](T& target, const Json& json, TemplateContext&) {
        if (!json.is_number_integer() || json.get<int>() < 0 || json.get<int>() >= count)
            return Status(engine::Error("expected a value from 0 to " + std::to_string(count - 1)));
        target.*field = static_cast<E>(json.get<int>());
        return Status();
    };
}

// A handle to another node of the template (or a component on it), by path; set once the whole
// tree exists.
template <typename T, typename C>
std::function<Status(T&, const Json&, TemplateContext&)> NodeRef(engine::Handle<C> T::*field) {
    return [field](T& target, const Json& json, TemplateContext& context) {
        if (!json.is_string()) return Status(engine::Error("expected a node path"));
        engine::Handle<T> owner(&target);
        context.ResolveLater(json.get<std::string>(), [owner, field](engine::Object* node) {
            T* live = owner.Get();
            if (!live) return;
            if constexpr (std::is_same_v<C, engine::Object>)
                live->*field = engine::Handle<C>(node);
            else
                live->*field = engine::Handle<C>(node ? node->GetComponent<C>() : nullptr);
        });
        return Status();
    };
}

template <typename S>
void RegisterScrollView(const char* name) {
    engine::TypeRegistry::Instance().Register<S>(name).Field("velocityRatio_Ver", &S::velocityRatio_Ver);
}

}  // namespace

void RegisterWidgetTypes() {
    using Vantrel::UI::UIWarpContent;
    using Vantrel::UI::UIWarpContentItem;
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    RegisterScrollView<ScrollRectCustom>("ScrollRectCustom");
    RegisterScrollView<ScrollRectReEx>("ScrollRectReEx");
    RegisterScrollView<ScrollRectNested>("ScrollRectNested");
    RegisterScrollView<BaseScrollRect>("BaseScrollRect");
    types.Register<ScrollRectPage>("ScrollRectPage")
        .Field("velocityRatio_Ver", &ScrollRectPage::velocityRatio_Ver)
        .Field("Threshold", &ScrollRectPage::Threshold);
    types.Register<ScrollRectTopBanner>("ScrollRectTopBanner")
        .Field("velocityRatio_Ver", &ScrollRectTopBanner::velocityRatio_Ver)
        .Field("Threshold", &ScrollRectTopBanner::Threshold);
    types.Register<ScrollRectCT>("ScrollRectCT");
    types.Register<UIWarpContent>("UIWarpContent")
        .Custom("contentType", EnumField(&UIWarpContent::contentType, 3))
        .Custom("arrangement", EnumField(&UIWarpContent::arrangement, 2))
        .Field("maxPerLine", &UIWarpContent::maxPerLine)
        .Field("cellWidth", &UIWarpContent::cellWidth)
        .Field("cellHeight", &UIWarpContent::cellHeight)
        .Field("cellWidthSpace", &UIWarpContent::cellWidthSpace)
        .Field("cellHeightSpace", &UIWarpContent::cellHeightSpace)
        .Field("cellHorizontalEdgeSpace", &UIWarpContent::cellHorizontalEdgeSpace)
        .Field("cellVerticalEdgeSpace", &UIWarpContent::cellVerticalEdgeSpace)
        .Field("viewCount", &UIWarpContent::viewCount)
        .Custom("scrollRect", NodeRef(&UIWarpContent::scrollRect))
        .Custom("content", NodeRef(&UIWarpContent::content))
        .Custom("goItemTemplate", NodeRef(&UIWarpContent::goItemTemplate));
    types.Register<UIWarpContentItem>("UIWarpContentItem");
    types.Register<HorPageController>("HorPageController")
        .Field("hScrollerTweenTime", &HorPageController::hScrollerTweenTime)
        .Custom("hScroller", NodeRef(&HorPageController::hScroller));
    types.Register<MiniProgresser>("MiniProgresser").Custom("type", EnumField(&MiniProgresser::type, 3));
    types.Register<MiniTimer>("MiniTimer");
    types.Register<MiniRedDot>("MiniRedDot");
    types.Register<ColorGradient>("ColorGradient")
        .Custom("mDirection", EnumField(&ColorGradient::mDirection, 2))
        .Field("color", &ColorGradient::color)
        .Field("isMid", &ColorGradient::isMid);
    types.Register<Gradient>("Gradient")
        .Custom("dir", EnumField(&Gradient::dir, 2))
        .Field("topColor", &Gradient::topColor)
        .Field("bottomColor", &Gradient::bottomColor);
    types.Register<Underline>("Underline")
        .Field("underlineName", &Underline::underlineName)
        .Field("underlineStr", &Underline::underlineStr);
    types.Register<BreathingAnimation>("BreathingAnimation");
    types.Register<Rotate>("Rotate");
    types.Register<UIEffectPlayer>("UIEffectPlayer")
        .Field("layerNum", &UIEffectPlayer::layerNum)
        .Field("orderNum", &UIEffectPlayer::orderNum);
    types.Register<UITweenRestart>("UITweenRestart");
    types.Register<GuideClick>("GuideClick");
    types.Register<UIBarCell>("UIBarCell")
        .Custom("redDot", NodeRef(&UIBarCell::redDot))
        .Custom("text", NodeRef(&UIBarCell::text))
        .Custom("myImage", NodeRef(&UIBarCell::myImage))
        .Custom("myBtn", NodeRef(&UIBarCell::myBtn));
    types.Register<InputController>("InputController");
    types.Register<AnimatorCallback>("AnimatorCallback").Field("totalTime", &AnimatorCallback::totalTime);
}
