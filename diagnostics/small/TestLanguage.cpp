/*
 * Writes one entry of the text table, behind a dashed rule, to the diagnostics console.
 */
#include "diagnostics/small/TestLanguage.h"

#include "diagnostics/DiagnosticsConsole.h"

#include "core/TextTable.h"

void TestLanguage::Start() {
    DiagnosticsConsole::Write(engine::LogLevel::Info,
                              "-----------------" + TextTable::Get().GetStringById(kTextId));
}
