#pragma once
// What the start-up sequence (core) asks of folders above it: the data hub and asset packages
// (data), the account login (data), the maker SDK and analytics (services). Each answers through
// the service owner; the stand-ins answer at once from the local data, so the start never waits on
// a folder that is not linked.

#include "engine/core/Event.h"

#include <optional>
#include <string>
#include <string_view>

// answered by data/: StartData
class StartData {
public:
    virtual ~StartData() = default;
    // AssetProvider.InitSuccess: the package manifest is read (or known to be unavailable).
    [[nodiscard]] virtual bool AssetProviderReady() = 0;
    virtual void LoadAllDataFromLocal() = 0;
    virtual void GetAllStaticData(bool isRefresh) = 0;
    [[nodiscard]] virtual bool IsLoadLocalDataFinish() = 0;
    [[nodiscard]] virtual bool IsAllDataLoadFinish() = 0;
    virtual void UpdateServerData(bool isRefresh) = 0;
    [[nodiscard]] virtual bool IsLoadLanguage() = 0;
    // GameDataManager.CardsConfig is set.
    [[nodiscard]] virtual bool HasCatalogue() = 0;
    // StaticResourceManager.PushDataGetSuccess: the built-in notification table is loaded.
    [[nodiscard]] virtual engine::Event<>& PushDataGetSuccess() = 0;
    // The table was loaded before anyone listened (the data module loads it at its start).
    [[nodiscard]] virtual bool IsPushDataLoaded() = 0;

    [[nodiscard]] static StartData& Get();
};

// answered by data/: AccountLogin
class AccountLogin {
public:
    virtual ~AccountLogin() = default;
    // OfflineAccountManager.Init: starts the native account login.
    virtual void Init(const std::string& socialId) = 0;
    // OfflineAccountManager.LoginCallback: the login's result code, 0 on success.
    [[nodiscard]] virtual engine::Event<int>& LoginCallback() = 0;

    [[nodiscard]] static AccountLogin& Get();
};

// answered by services/: StartBridges
class StartBridges {
public:
    virtual ~StartBridges() = default;
    // ZolvaUtils.Initialize, then its cloud-configuration pull in the given language.
    virtual void InitializeSdk(std::string_view languageAbbreviation) = 0;
    // GameNativeUtils.Initialize.
    virtual void InitializeNativeUtils() = 0;
    [[nodiscard]] virtual bool HasPlayServices() = 0;
    virtual void LogEvent(std::string_view eventName) = 0;
    // The current language's abbreviation (LocalLanguageManager).
    [[nodiscard]] virtual std::string LanguageAbbreviation() = 0;

    [[nodiscard]] static StartBridges& Get();
};

// Local data only: the built-in tables are the catalogue, the login succeeds at once.
class LocalStartData final : public StartData {
public:
    [[nodiscard]] bool AssetProviderReady() override { return true; }
    void LoadAllDataFromLocal() override {}
    void GetAllStaticData(bool isRefresh) override;
    [[nodiscard]] bool IsLoadLocalDataFinish() override { return true; }
    [[nodiscard]] bool IsAllDataLoadFinish() override { return false; }
    void UpdateServerData(bool isRefresh) override { (void)isRefresh; }
    [[nodiscard]] bool IsLoadLanguage() override { return true; }
    [[nodiscard]] bool HasCatalogue() override { return true; }
    [[nodiscard]] engine::Event<>& PushDataGetSuccess() override { return m_pushDataGetSuccess; }
    [[nodiscard]] bool IsPushDataLoaded() override { return true; }

private:
    engine::Event<> m_pushDataGetSuccess;
};

class LocalAccountLogin final : public AccountLogin {
public:
    void Init(const std::string& socialId) override;
    [[nodiscard]] engine::Event<int>& LoginCallback() override { return m_loginCallback; }

private:
    engine::Event<int> m_loginCallback;
};

class NoStartBridges final : public StartBridges {
public:
    void InitializeSdk(std::string_view) override {}
    void InitializeNativeUtils() override {}
    [[nodiscard]] bool HasPlayServices() override { return true; }
    void LogEvent(std::string_view) override {}
    [[nodiscard]] std::string LanguageAbbreviation() override { return "en"; }
};
