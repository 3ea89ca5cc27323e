/*
 * Looks the debug log up on every write, so one provided later is used from then on.
 */
#include "services/bridges/SdkDebugLog.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"

void SdkDebugLog::Write(std::string_view text) {
    if (SdkDebugLog* log = engine::FindService<SdkDebugLog>())
        log->Log(text);
    else
        engine::Log::Info("{}", text);
}
