/*
 * Answers the back key for activity host pages and finds, toggles or destroys them by class name,
 * without needing their concrete types.
 */
#include "activities/ActivityHostPage.h"

#include "engine/resources/Resources.h"

namespace {

// Every activity's host page, by class name.
constexpr std::string_view kHostPages[] = {"UIAccumulation", "UIFlop"};

}  // namespace

BackKeyTarget::Outcome ActivityHostPageBase::OnBackKey() {
    if (IsDetailShown()) {
        CloseDetail();
        return Outcome::Stays;
    }
    const ActivitySuspension* entry = Suspension();
    if (entry && entry->GetObject()->ActiveInHierarchy()) return Outcome::ExitDialog;
    return Outcome::PassDown;
}

ActivityHostPageBase* ActivityHostPageBase::Registered(std::string_view className) {
    // Null both for a name with no registered page and for a page that is not a host page.
    return dynamic_cast<ActivityHostPageBase*>(UIPage::TryGetUIPage(className));
}

void ActivityHostPageBase::ActiveOtherSuspensions(std::string_view except, bool show) {
    for (std::string_view name : kHostPages)
        if (name != except)
            if (ActivityHostPageBase* page = Registered(name)) page->ActiveSuspension(show);
}

void DestroyHostPage(std::string_view className) {
    if (UIPage* page = UIPage::TryGetUIPage(className)) page->DestroyPage();
    // Runs even when no page was registered, and after the destruction when one was.
    engine::Resources::TrimCache();
}
