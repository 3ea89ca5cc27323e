/*
 * Runs each sample text through the parser and prints the resulting fields zero-padded, so
 * 2019/4/19 shows its date part as 2019-04-19.
 */
#include "diagnostics/small/DateTest.h"

#include "diagnostics/DiagnosticsConsole.h"

#include "core/CommonUtil.h"

#include <fmt/format.h>

void DateTest::Start() {
    for (const char* text : kDates) {
        const engine::Result<DateTime> date = CommonUtil::ParseDateTimeText(text);
        // A text that does not parse is logged with the parser's reason, and the loop goes on to
        // the next.
        if (!date) {
            DiagnosticsConsole::Write(engine::LogLevel::Error,
                                      fmt::format("{}: {}", text, date.GetError().Message()));
            continue;
        }
        const engine::LocalDateTime& f = date->fields;
        DiagnosticsConsole::Write(engine::LogLevel::Info,
                                  fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", f.year, f.month, f.day,
                                              f.hour, f.minute, f.second));
    }
}
