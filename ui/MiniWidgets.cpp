/*
 * Drives a progress bar, a countdown label and a text badge. Each widget looks up its image or
 * label when it first needs it and keeps it in a handle, so a call made before Awake still finds
 * its target and a missing one is skipped. The bar has separate tweens for size, fill and colour,
 * and each is killed before its successor starts. Timed values come from coroutines whose task
 * handles are stopped on a restart, so an old run cannot write over a new one.
 */
#include "ui/MiniWidgets.h"

#include "ui/UIRoot.h"

#include "engine/core/Object.h"

#include <fmt/format.h>
#include <cmath>

namespace {

// total is the distance still to go, so each value is counted back from `to` and the last one
// lands on it exactly. From 0 to 10 over 2 s with deltaTime 0.5 the step is 10 / 2 * 0.5 = 2.5,
// which reports 2.5, 5, 7.5 and 10.
engine::Task<> SteppedTimer(float from, float to, float duration, float deltaTime,
                            std::function<void(float)> callback) {
    float total = std::fabs(from - to);
    if (from == to) {
        if (callback) callback(to);
        co_return;
    }
    // A zero duration makes one step cover the whole distance and avoids the division; its single
    // report still comes after one deltaTime wait.
    const float step = duration == 0.0f ? total : total / duration * deltaTime;
    while (total > 0.0f) {
        co_await engine::WaitSeconds(deltaTime);
        // The clamp keeps an uneven last step from passing `to`: a distance of 10 with step 4
        // leaves 6, 2 and then 0, not -2.
        total = std::max(total - step, 0.0f);
        if (callback) callback(from > to ? to + total : to - total);
    }
}

}  // namespace

void MiniProgresser::Awake() {
    m_bar = engine::Handle<engine::UiImage>(GetObject()->GetComponent<engine::UiImage>());
}

engine::UiImage* MiniProgresser::Bar() {
    if (!m_bar.Get()) Awake();
    return m_bar.Get();
}

void MiniProgresser::Show(float from, float to, float duration, std::function<void()> completeCallBack) {
    engine::UiImage* bar = Bar();
    if (!bar) return;
    engine::TweenManager& tweens = engine::TweenManager::Current();
    if (type == ProgresserType::Normal_Hor || type == ProgresserType::Normal_Ver) {
        engine::RectTransform& rect = bar->GetRectTransform();
        const engine::RectTransform* parent = rect.ParentRect();
        const engine::Vector2 size{rect.Width(), rect.Height()};
        // Without a parent rect the bar's own present size counts as the full length.
        const engine::Vector2 parentSize = parent ? engine::Vector2{parent->Width(), parent->Height()} : size;
        const bool horizontal = type == ProgresserType::Normal_Hor;
        // Only the axis of the bar's type scales. In a parent 200 wide, value 0.25 gives a
        // horizontal bar a width of 50 and leaves its height alone.
        auto sizeAt = [&](float value) {
            return horizontal ? engine::Vector2{parentSize.x * value, size.y}
                              : engine::Vector2{size.x, parentSize.y * value};
        };
        m_sizeTween.Kill();
        // The closures hold a handle, not the reference, because the tween keeps them after this
        // call returns and the rect may be destroyed meanwhile.
        engine::Handle<engine::RectTransform> target(&rect);
        auto apply = [target](engine::Vector2 value) {
            if (engine::RectTransform* live = target.Get()) {
                live->SetSizeWithCurrentAnchors(0, value.x);
                live->SetSizeWithCurrentAnchors(1, value.y);
            }
        };
        // The tween is given a getter and no start value, so the bar has to stand at `from` before
        // the tween is made.
        apply(sizeAt(from));
        auto read = [target] {
            const engine::RectTransform* live = target.Get();
            return live ? engine::Vector2{live->Width(), live->Height()} : engine::Vector2{};
        };
        m_sizeTween =
            tweens.To(read, apply, sizeAt(to), duration).SetEase(engine::Ease::Linear).SetTarget(&rect);
        if (completeCallBack) m_sizeTween.OnComplete(std::move(completeCallBack));
    } else if (type == ProgresserType::Fill) {
        m_fillTween.Kill();
        bar->SetFillAmount(from);
        m_fillTween = engine::DoFillAmount(*bar, to, duration).SetEase(engine::Ease::Linear);
        if (completeCallBack) m_fillTween.OnComplete(std::move(completeCallBack));
    }
}

void MiniProgresser::SetColor(engine::Color from, engine::Color to, float duration,
                              std::function<void()> completeCallBack) {
    engine::UiImage* bar = Bar();
    if (!bar) return;
    m_colorTween.Kill();
    bar->SetColor(from);
    m_colorTween = engine::DoColor(*bar, to, duration).SetEase(engine::Ease::Linear);
    if (completeCallBack) m_colorTween.OnComplete(std::move(completeCallBack));
}

// The step timer of StartTimer is not touched here and goes on reporting.
void MiniProgresser::Stop() {
    m_sizeTween.Kill();
    m_fillTween.Kill();
    m_colorTween.Kill();
}

void MiniProgresser::StartTimer(float from, float to, float duration, float deltaTime,
                                std::function<void(float)> callback) {
    m_stepTimer.Stop();
    m_stepTimer =
        UIRoot::Instance().StartTask(SteppedTimer(from, to, duration, deltaTime, std::move(callback)));
}

std::string MiniTimer::TimeText(int seconds) {
    // 3725 seconds give 1 hour, then 3725 % 3600 = 125 gives 2 minutes with 5 seconds left:
    // "01:02:05".
    const int hours = seconds / 3600;
    const int minutes = seconds % 3600 / 60;
    const int rest = seconds % 60;
    if (hours < 100) return fmt::format("{:02}:{:02}:{:02}", hours, minutes, rest);
    return fmt::format("{:03}:{:02}:{:02}", hours, minutes, rest);
}

void MiniTimer::Awake() {
    m_label = engine::Handle<engine::Text>(
        GetObject()->GetComponentInChildren<engine::Text>(engine::IncludeInactive::Yes));
}

engine::Text* MiniTimer::Label() {
    if (!m_label.Get()) Awake();
    return m_label.Get();
}

void MiniTimer::Show(int totalSeconds, std::string format) {
    m_countdown.Stop();
    m_countdown = StartTask(Countdown(totalSeconds, std::move(format)));
}

void MiniTimer::ShowText(const std::string& text) {
    if (engine::Text* label = Label()) label->SetText(text);
}

// Zero stays on the label for a full second too, so a total of 3 shows 3, 2, 1, 0 and calls
// timerEvent after four seconds. A negative total skips the loop and is reported unchanged at
// once.
engine::Task<> MiniTimer::Countdown(int totalSeconds, std::string format) {
    int t = totalSeconds;
    while (t >= 0) {
        std::string text = TimeText(t);
        if (!format.empty()) {
            std::string shown = format;
            // The search goes on behind the inserted text, so repeated placeholders are all
            // replaced and the inserted text is not scanned again.
            for (std::size_t at = shown.find("{0}"); at != std::string::npos;
                 at = shown.find("{0}", at + text.size()))
                shown.replace(at, 3, text);
            text = std::move(shown);
        }
        ShowText(text);
        co_await engine::WaitSeconds(1.0);
        --t;
    }
    if (timerEvent) timerEvent(t);
}

void MiniRedDot::Awake() {
    m_text = engine::Handle<engine::Text>(
        GetObject()->GetComponentInChildren<engine::Text>(engine::IncludeInactive::Yes));
}

void MiniRedDot::Show(const std::string& text, bool active) {
    if (!m_text.Get()) Awake();
    if (engine::Text* label = m_text.Get()) label->SetText(text);
    // The badge is switched on or off even when it has no label to write to.
    GetObject()->SetActive(active);
}
