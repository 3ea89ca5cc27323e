/*
 * Logs the device's disk figures once at Start, and logs nothing when there is no device bridge.
 */
#include "diagnostics/sdk/NativeTest.h"

#include "diagnostics/DiagnosticsConsole.h"

#include "services/bridges/ZolvaNativeUtil.h"

#include <string>

void NativeTest::Start() {
    ZolvaNativeUtil* device = ZolvaNativeUtil::Instance();
    if (!device) return;
    // Integer division drops the remainder, so 1,999,999 bytes are logged as 1.
    constexpr std::int64_t kMegabyte = 1000000;
    DiagnosticsConsole::Write(engine::LogLevel::Info,
                              "free disk:" + std::to_string(device->GetFreeDiskSpace() / kMegabyte));
    DiagnosticsConsole::Write(engine::LogLevel::Info,
                              "total disk:" + std::to_string(device->GetTotalDiskSpace() / kMegabyte));
}
