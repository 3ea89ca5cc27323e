// A hostile notifications.json: read, loaded by the stand-in, delivered and saved again on a frame.
#include "engine/core/Settings.h"
#include "platform/sdk/Sdk.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    static const bool folder = [] {
        engine::Settings::Instance().Set("folders.persistent", fuzz_support::ScratchFolder().string());
        engine::Settings::Instance().Set("platform.logFolder",
                                         (fuzz_support::ScratchFolder() / "logs").string());
        return true;
    }();
    (void)folder;
    // Truncates whatever the previous input's save left there. The file has to be in place before
    // the reset and the frame that follow.
    const auto path = fuzz_support::WriteScratch("notifications.json", data, size);
    (void)platform::ReadNotificationStore(path);
    platform::ResetSdkStandIn();
    platform::SdkFrame();
    (void)platform::ScheduledNotifications();
    return 0;
}
