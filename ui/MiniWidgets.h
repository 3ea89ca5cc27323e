#pragma once
// Small widgets that page templates place everywhere: a progress bar driven by animated size or
// fill amount and an animated colour, a label that counts seconds down to zero, and a badge with a
// short text.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <string>

enum class ProgresserType { Normal_Hor = 0, Normal_Ver = 1, Fill = 2 };

class MiniProgresser : public engine::Component {
public:
    MiniProgresser() = default;
    MiniProgresser(const MiniProgresser& other) : engine::Component(other), type(other.type) {}

    ProgresserType type = ProgresserType::Normal_Hor;
    engine::Event<float> progressEvent;

    // Fractions of the parent's size (Normal_Hor, Normal_Ver) or fill amounts (Fill).
    void Show(float progress) { Show(progress, progress, 0.0f, nullptr); }
    void Show(float from, float to, float duration, std::function<void()> completeCallBack);
    void SetColor(engine::Color colour) { SetColor(colour, colour, 0.0f, nullptr); }
    void SetColor(engine::Color from, engine::Color to, float duration,
                  std::function<void()> completeCallBack);
    // Stops the tweens where they are, without completing them.
    void Stop();
    // Reports values from `from` toward `to` every deltaTime seconds in equal steps, the last one
    // exactly `to`. Runs on the UI root, so it goes on while the bar is hidden.
    void StartTimer(float from, float to, float duration, float deltaTime,
                    std::function<void(float)> callback);

protected:
    void Awake() override;

private:
    [[nodiscard]] engine::UiImage* Bar();

    engine::Handle<engine::UiImage> m_bar;
    engine::TaskHandle m_stepTimer;
    engine::Tween m_sizeTween;
    engine::Tween m_fillTween;
    engine::Tween m_colorTween;
};

class MiniTimer : public engine::Component {
public:
    MiniTimer() = default;
    MiniTimer(const MiniTimer& other) : engine::Component(other) {}

    // Called once at the end of a countdown with the final count (−1 after a full countdown).
    std::function<void(int)> timerEvent;

    // Shows totalSeconds, then one less every second of game time; −1 ends it. A non-empty format
    // shows the time text in place of its "{0}".
    void Show(int totalSeconds, std::string format);
    void ShowText(const std::string& text);
    // The label keeps its last text; timerEvent is not called.
    void Stop() { m_countdown.Stop(); }
    [[nodiscard]] bool IsRunning() const { return m_countdown.IsRunning(); }

    // "HH:MM:SS" with the whole hours (at least two digits, three from 100 hours on).
    [[nodiscard]] static std::string TimeText(int seconds);

protected:
    void Awake() override;

private:
    engine::Task<> Countdown(int totalSeconds, std::string format);
    [[nodiscard]] engine::Text* Label();

    engine::Handle<engine::Text> m_label;
    engine::TaskHandle m_countdown;
};

class MiniRedDot : public engine::Component {
public:
    void Show(const std::string& text, bool active);

protected:
    void Awake() override;

private:
    engine::Handle<engine::Text> m_text;
};
