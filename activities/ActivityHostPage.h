#pragma once
// The host page of an activity: a page of the fixed layer, over the library, that carries the
// activity's current row and holds its floating entry and its detail panel. The manager shows it
// with the row current at that moment before every entry or panel operation, and destroys it once
// no row is current; the page never opens itself. The accumulation's UIAccumulation and the card
// flop's UIFlop are both one, by their class names.

#include "activities/ActivitySuspension.h"

#include "services/analytics/TrackingManager.h"

#include "ui/Neighbours.h"
#include "ui/UIPage.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <any>
#include <optional>
#include <string>
#include <string_view>

class ActivityHostPageBase : public UIPage, public BackKeyTarget {
public:
    using UIPage::UIPage;

    virtual void ActiveSuspension(bool value) = 0;
    virtual void ActiveDetail(bool value, const std::optional<std::string>& cardId) = 0;
    [[nodiscard]] virtual bool IsDetailShown() const = 0;
    // The floating entry, shown or not; null before the view exists.
    [[nodiscard]] virtual ActivitySuspension* Suspension() const = 0;

    // With the panel open the back key closes it; with the entry shown (the main menu) it asks to
    // leave the game; otherwise the page only carries the row, and the page below takes the key.
    Outcome OnBackKey() override;

    // The registered host page of that class name, or null.
    [[nodiscard]] static ActivityHostPageBase* Registered(std::string_view className);
    // Every host page's floating entry but the one of `except`, shown or hidden.
    static void ActiveOtherSuspensions(std::string_view except, bool show);

protected:
    // The back key's close: the panel, then the other activities' entries again.
    virtual void CloseDetail() = 0;
};

// Shows the host page with the row as its page data, or, without a row, destroys it and lets go of
// what it held. The registered page of that class afterwards, or null.
template <typename Page, typename Row>
ActivityHostPageBase* ShowHostPage(const std::optional<Row>& row);
void DestroyHostPage(std::string_view className);

// The shared page over its row type, its manager, its entry and its panel. Manager gives
// GetDataInCurrentActivity and CheckOtherAciticityState; the entry InitData(row); the panel
// Active(bool), IsShown() and InitData(row, isInitToggle).
template <typename Row, typename Manager, typename Entry, typename Detail>
class ActivityHostPage : public ActivityHostPageBase {
public:
    using ActivityHostPageBase::ActivityHostPageBase;

    engine::Handle<Entry> suspension;
    engine::Handle<Detail> detail;

    [[nodiscard]] const std::optional<Row>& CurrentRow() const { return m_row; }
    // Nothing in the game calls it: the row comes with every show.
    void InitData(const Row& row) { m_row = row; }

    void Awake(engine::Object& view) override {
        UIPage::Awake(view);
        suspension = engine::Handle<Entry>(view.GetComponentInChildren<Entry>(engine::IncludeInactive::Yes));
        detail = engine::Handle<Detail>(view.GetComponentInChildren<Detail>(engine::IncludeInactive::Yes));
    }
    void Refresh() override {
        UIPage::Refresh();
        const Row* row = std::any_cast<Row>(&data());
        m_row = row ? std::optional<Row>(*row) : std::nullopt;
    }

    void ActiveSuspension(bool value) override {
        Entry* entry = suspension.Get();
        if (!entry) return;
        entry->Active(value);
        if (!value) return;
        entry->InitData(m_row);
        Report(SuspensionScene());
    }
    void ActiveDetail(bool value, const std::optional<std::string>& cardId) override {
        Detail* panel = detail.Get();
        if (!panel) return;
        panel->Active(value);
        Manager::CheckOtherAciticityState(value);
        if (!value || !m_row) return;
        std::optional<Row> row = m_row;
        if (const Manager* manager = Manager::Instance(); manager && cardId && !cardId->empty())
            if (std::optional<Row> holding = manager->GetDataInCurrentActivity(*cardId))
                row = std::move(holding);
        panel->InitData(*row, true);
        Report(DetailScene(*row));
    }
    [[nodiscard]] bool IsDetailShown() const override {
        const Detail* panel = detail.Get();
        return panel && panel->IsShown();
    }
    [[nodiscard]] ActivitySuspension* Suspension() const override { return suspension.Get(); }

protected:
    [[nodiscard]] virtual BI_PAGESHOW_SCENE SuspensionScene() const = 0;
    [[nodiscard]] virtual BI_PAGESHOW_SCENE DetailScene(const Row& row) const = 0;

    void CloseDetail() override {
        if (Detail* panel = detail.Get()) panel->Active(false);
        Manager::CheckOtherAciticityState(false);
    }

private:
    static void Report(BI_PAGESHOW_SCENE scene) {
        if (TrackingManager* tracking = TrackingManager::Instance())
            tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Show, "0", scene, "");
    }

    std::optional<Row> m_row;
};

template <typename Page, typename Row>
ActivityHostPageBase* ShowHostPage(const std::optional<Row>& row) {
    const std::string name = engine::ShortTypeName(typeid(Page));
    if (!row) {
        DestroyHostPage(name);
        return nullptr;
    }
    UIPage::ShowPage<Page>(std::any(*row));
    return UIPage::TryGetUIPage<Page>();
}
