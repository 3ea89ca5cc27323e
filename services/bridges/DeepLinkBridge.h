#pragma once
// The deep link's device answers from the bridges: the stored agreement, the version names of the
// maker's SDK and the first-start report; it also hands the advertising id to the mail center.

#include "data/mail/MailNeighbours.h"

class DeepLinkBridge final : public DeepLinkDevice {
public:
    DeepLinkBridge();
    ~DeepLinkBridge() override;
    DeepLinkBridge(const DeepLinkBridge&) = delete;
    DeepLinkBridge& operator=(const DeepLinkBridge&) = delete;

    [[nodiscard]] bool HasAgreement() const override;
    [[nodiscard]] std::string AppVersionName() const override;
    [[nodiscard]] std::string AndroidVersion() const override;
    void ReportDeepLinkStart() override;
};
