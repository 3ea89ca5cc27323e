#pragma once
// The stand-alone New list that a host drives through SetData: the library's list page of the New
// category, led by the time-limited free cell while a time-limited free picture runs. (The New
// page itself draws its list with the list page of the category pager's kind.)

#include "library/LibraryListPage.h"

class NewPageController final : public LibraryPageView {
public:
    NewPageController();
    NewPageController(const NewPageController& other) = default;

    // A time-limited free picture is running (Restriction.isShowFree).
    [[nodiscard]] static bool needTimeLimitFreeCell();
};
