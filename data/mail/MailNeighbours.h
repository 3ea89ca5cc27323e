#pragma once
// What the mails and the deep link ask of folders above data: the reward owners (the activity
// centre's third-party rewards, the warehouse's tokens) and the device bridge (the player's stored
// agreement, the version names, the first-start report). Each is found through the service owner;
// until its owner provides it, a stand-in answers.

#include <string>
#include <vector>

// answered by activities/: MailRewards
class MailRewards {
public:
    virtual ~MailRewards() = default;
    // ActivityCenter.GetThirdReward: the pictures become the player's reward pictures.
    virtual void GetThirdReward(const std::vector<std::string>& pictureIds) = 0;
    // Warehouse.Token += amount.
    virtual void AddToken(int amount) = 0;
    [[nodiscard]] static MailRewards& Get();
};

// Logs what it would give, where the activities' module does not run.
class LoggedMailRewards final : public MailRewards {
public:
    void GetThirdReward(const std::vector<std::string>& pictureIds) override;
    void AddToken(int amount) override;
};

// answered by services/: DeepLinkDevice
class DeepLinkDevice {
public:
    virtual ~DeepLinkDevice() = default;
    // The player's agreement is stored: only then may the advertising id leave the device.
    [[nodiscard]] virtual bool HasAgreement() const = 0;
    [[nodiscard]] virtual std::string AppVersionName() const = 0;
    [[nodiscard]] virtual std::string AndroidVersion() const = 0;
    // TrackingManager.ReportFirstStart(FirstDeepk, "0").
    virtual void ReportDeepLinkStart() = 0;
    [[nodiscard]] static DeepLinkDevice& Get();
};

// No bridge, so no agreement is known: nothing is sent.
class NoDeepLinkDevice final : public DeepLinkDevice {
public:
    [[nodiscard]] bool HasAgreement() const override { return false; }
    [[nodiscard]] std::string AppVersionName() const override;
    [[nodiscard]] std::string AndroidVersion() const override { return {}; }
    void ReportDeepLinkStart() override {}
};
