// Buttons, toggles and toggle groups.

#include "engine/core/Log.h"
#include "engine/ui/Ui.h"

#include <algorithm>

namespace engine {

// ---- selectable ----

Selectable::Selectable(const Selectable& other)
    : Component(other),
      m_interactable(other.m_interactable),
      m_transition(other.m_transition),
      m_colors(other.m_colors),
      m_pressedScale(other.m_pressedScale),
      m_target(other.m_target.ForCopyOf(other)) {}

// A target that has since been destroyed reads as null and also ends in the fallback. Null comes
// back only when the object carries no graphic or the component has no object, so callers must
// check.
Graphic* Selectable::TargetGraphic() const {
    if (Graphic* target = m_target.Get(*this)) return target;
    return GetObject() ? GetObject()->GetComponent<Graphic>() : nullptr;
}

// Without an object there are no canvas groups to ask, and the component's own flag decides alone.
bool Selectable::IsInteractable() const {
    return m_interactable && (!GetObject() || CanvasGroup::InteractableAt(*GetObject()));
}

void Selectable::SetInteractable(bool value) {
    m_interactable = value;
    // Dropping the press here means that switching interaction back on shows the normal look, not
    // a stale pressed one.
    if (!value) m_pressed = false;
    ApplyTransition();
}

void Selectable::SetTransition(Transition transition) {
    // Undo the old transition before switching.
    const bool pressed = m_pressed;
    m_pressed = false;
    ApplyTransition();
    m_transition = transition;
    // The press is put back so that a finger held down across the switch shows in the new
    // transition's style.
    m_pressed = pressed;
    ApplyTransition();
}

void Selectable::SetColors(ColorBlock colors) {
    m_colors = colors;
    ApplyTransition();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    ApplyTransition();
}

// Unlike the press, the release is taken even when not interactable; otherwise losing interaction
// through a canvas group in mid-press would leave m_pressed set.
void Selectable::OnPointerUp(const PointerEventData&) {
    m_pressed = false;
    ApplyTransition();
}

void Selectable::OnDisable() {
    m_pressed = false;
    ApplyTransition();
}

// Derives the look from the current fields, so callers change the state first and then call this.
// Repeated calls with the same state are allowed.
void Selectable::ApplyTransition() {
    if (!GetObject()) return;
    Graphic* target = TargetGraphic();
    if (m_transition == Transition::ColorTint) {
        if (!target) return;
        // Disabled wins over pressed.
        Color tint = !IsInteractable() ? m_colors.disabledColor
                     : m_pressed       ? m_colors.pressedColor
                                       : m_colors.normalColor;
        tint = tint * m_colors.colorMultiplier;
        // The previous fade must end first, or two tweens would write the same tint.
        m_tintFade.Kill();
        TweenManager* tweens = TweenManager::CurrentOrNull();
        // A component being enabled shows its state at once; presses and releases fade.
        if (!tweens || m_colors.fadeDuration <= 0.0f || !IsActiveAndEnabled() || !HasStarted()) {
            target->SetTintColor(tint);
        } else {
            // The lambdas hold a handle, not a raw pointer, because the graphic may be destroyed
            // while the fade runs.
            Handle<Graphic> graphic(target);
            m_tintFade = tweens
                             ->To([graphic] { return graphic ? graphic.Get()->TintColor() : Color::White(); },
                                  [graphic](Color colour) {
                                      if (Graphic* live = graphic.Get()) live->SetTintColor(colour);
                                  },
                                  tint, m_colors.fadeDuration)
                             .SetEase(Ease::Linear)
                             .SetUpdate(TweenTime::Unscaled)
                             .SetTarget(target->GetObject());
        }
    } else {
        if (target && target->TintColor() != Color::White()) target->SetTintColor(Color::White());
    }
    if (m_transition == Transition::Scale) {
        Transform& transform = target ? target->GetObject()->GetTransform() : GetObject()->GetTransform();
        const bool shrink = m_pressed && IsInteractable();
        // m_scaled lets only the change into the pressed state record the rest scale. Without it,
        // a second call during a press would take the shrunk scale for the rest one: 1 becomes
        // 0.9, then 0.81.
        if (shrink && !m_scaled) {
            m_restScale = transform.LocalScale();
            transform.SetLocalScale(m_restScale * m_pressedScale);
            m_scaled = true;
        } else if (!shrink && m_scaled) {
            // Restoring the saved scale, not dividing by m_pressedScale, stays right if
            // SetPressedScale was called during the press or the factor is 0.
            transform.SetLocalScale(m_restScale);
            m_scaled = false;
        }
    } else if (m_scaled) {
        Transform& transform = target ? target->GetObject()->GetTransform() : GetObject()->GetTransform();
        transform.SetLocalScale(m_restScale);
        m_scaled = false;
    }
}

// ---- button ----

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- toggle ----

Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      m_isOn(other.m_isOn),
      m_group(other.m_group.ForCopyOf(other)),
      m_graphic(other.m_graphic.ForCopyOf(other)) {}

Toggle::~Toggle() {
    // OnDestroy has already cleared m_group in the usual case, so this finds a group only when
    // that did not run.
    if (ToggleGroup* group = m_group.Get(*this)) group->Unregister(*this);
}

// The copy constructor takes over the reference without registering, so until this runs the group
// does not list the copy.
void Toggle::Awake() {
    // A copy joins its group here: the copy of the original's group, or the same one.
    if (ToggleGroup* group = m_group.Get(*this)) SetGroup(group);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // The old group must be left before m_group is overwritten, since the reference is the only
    // way to find it.
    if (ToggleGroup* old = m_group.Get(*this)) old->Unregister(*this);
    m_group.Set(group);
    if (group) {
        group->Register(*this);
        // A toggle that joins while on switches the others off silently: of several on toggles
        // joining in turn, the last stays on.
        if (m_isOn) group->NotifyToggleOn(*this, false);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    m_graphic.Set(graphic);
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    // Alpha belongs to the widget colour, which is separate from the tint, so a Selectable fade on
    // the same graphic does not disturb it.
    if (Graphic* graphic = m_graphic.Get(*this)) graphic->SetAlpha(m_isOn ? 1.0f : 0.0f);
}

void Toggle::Set(bool value, bool notify) {
    // Setting the current value again raises no event.
    if (m_isOn == value) return;
    ToggleGroup* group = m_group.Get(*this);
    // In a group that does not allow switching off, the on toggle stays on until another one is.
    if (!value && group && !group->AllowSwitchOff() && group->AnyTogglesOn()) {
        // With A alone on, switching A off is refused; with A and B both on, A may go off because
        // B remains.
        const auto on = group->ActiveToggles();
        if (on.size() == 1 && on.front() == this) return;
    }
    // The state is stored before any listener runs, so listeners read the new value. The group's
    // other toggles report false before this one reports true.
    m_isOn = value;
    ShowGraphic();
    if (m_isOn && group) group->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

// ---- toggle group ----

void ToggleGroup::Register(Toggle& toggle) {
    const Handle<Toggle> handle(&toggle);
    // A toggle is listed once however often it registers.
    if (std::find(m_toggles.begin(), m_toggles.end(), handle) == m_toggles.end()) m_toggles.push_back(handle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    const Handle<Toggle> handle(&toggle);
    // Handles of destroyed toggles are swept out on the same pass.
    std::erase_if(m_toggles, [&handle](const Handle<Toggle>& h) { return h == handle || !h; });
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

// Goes by the on flag alone, so a disabled toggle that is on counts too. The order is that of
// registration.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Handle<Toggle>& handle : m_toggles)
        if (Toggle* toggle = handle.Get(); toggle && toggle->IsOn()) on.push_back(toggle);
    return on;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Walks a copy because a listener may register or unregister toggles; the handle check skips
    // any destroyed meanwhile.
    for (const Handle<Toggle>& handle : std::vector<Handle<Toggle>>(m_toggles)) {
        Toggle* other = handle.Get();
        if (!other || other == &toggle || !other->IsOn()) continue;
        other->m_isOn = false;
        other->ShowGraphic();
        if (notify) other->onValueChanged.Invoke(false);
    }
}

// Writes the flag directly instead of calling Set, which would refuse to switch off the last
// toggle, so this empties the group even when AllowSwitchOff is false.
void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (const Handle<Toggle>& handle : std::vector<Handle<Toggle>>(m_toggles)) {
        Toggle* toggle = handle.Get();
        if (!toggle || !toggle->IsOn()) continue;
        toggle->m_isOn = false;
        toggle->ShowGraphic();
        if (notify) toggle->onValueChanged.Invoke(false);
    }
}

}  // namespace engine
