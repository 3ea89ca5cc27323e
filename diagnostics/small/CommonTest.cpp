/*
 * Sets the world's target frame rate at Start and then gives bombs on a press of the M key.
 */
#include "diagnostics/small/CommonTest.h"

#include "diagnostics/DiagnosticsConsole.h"

#include "paint/ui/UIPaint.h"

#include "core/PlayerPrefHelper.h"
#include "ui/UIPage.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <string>

void CommonTest::Start() { GetWorld()->SetTargetFrameRate(kFrameRate); }

void CommonTest::Update() {
    const engine::Input* input = engine::Input::Current();
    // GetKeyDown reports the press itself, so holding the key does not add bombs every frame.
    if (!input || !input->GetKeyDown(engine::KeyCode::M)) return;
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    prefs.SetCurBombCount(prefs.curBombCount() + kBombsPerPress);
    DiagnosticsConsole::Write(engine::LogLevel::Info,
                              "CommonTest: bombs " + std::to_string(prefs.curBombCount()));
    // Comes after the count is changed, so the refresh follows the new value; without a paint page
    // it is skipped.
    if (UIPaint* paint = UIPage::TryGetUIPage<UIPaint>()) paint->RefreshBombShow();
}
