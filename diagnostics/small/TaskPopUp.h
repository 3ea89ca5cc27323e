#pragma once
// A queued popup of the test views whose set-up, first-enable and per-frame operations are empty.

#include "ui/PopUpManager.h"

class TaskPopUp final : public PopUpBase {
public:
    void SetPopupUI(const PopUpTrigger&) override {}
};
