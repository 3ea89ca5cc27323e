/*
 * Leads the list with the time-limited free row whenever PictureAccess reports one, whatever id is
 * passed.
 */
#include "library/NewPageController.h"

#include "library/LibraryNeighbours.h"

NewPageController::NewPageController() {
    leadingRowOf = [](const std::string&) {
        return needTimeLimitFreeCell() ? LeadingRow::TimeLimitFree : LeadingRow::None;
    };
}

bool NewPageController::needTimeLimitFreeCell() { return PictureAccess::Get().IsShowFree(); }
