/*
 * Pairs short names for the SDK's Java classes with getters that turn them into class handles.
 * Each getter hands its constant to the private Load, which fixes the warning text and log level
 * for all of them. Nothing is kept here between calls, so a caller that needs a handle for longer
 * stores it itself.
 */
#pragma once
// The maker SDK's class names in one table, each with a getter that loads its class handle. A
// class the device lacks gives a warning "class not found: " + name and an empty handle, through
// which every call does nothing.

#include "platform/sdk/Sdk.h"

#include <string_view>

// Static members only, so it needs no instance and has no state to reset.
class LoadJavaClassHelper {
public:
    // These constants are views of the platform layer's names; a class that is renamed in the SDK
    // is changed there, and the getters below follow.
    static constexpr std::string_view BitmapUtilClass = platform::SdkClassNames::kBitmapUtil;
    static constexpr std::string_view CommonsClass = platform::SdkClassNames::kCommons;
    static constexpr std::string_view ReportUtilsClass = platform::SdkClassNames::kReportUtils;
    static constexpr std::string_view CJavaBridgeClass = platform::SdkClassNames::kCJavaBridge;
    static constexpr std::string_view AdUtilsClass = platform::SdkClassNames::kAdUtils;
    static constexpr std::string_view BaseNativeUtilClass = platform::SdkClassNames::kBaseNativeUtil;
    static constexpr std::string_view NativeUtilClass = platform::SdkClassNames::kNativeUtil;
    static constexpr std::string_view PromotionUtilsClass = platform::SdkClassNames::kPromotionUtils;
    static constexpr std::string_view DataUtilClass = platform::SdkClassNames::kDataUtil;
    // The spelling "Hepler" is part of this constant's and its getter's names, while the platform
    // constant behind them is spelled "Helper".
    static constexpr std::string_view CloudHeplerProxyClass = platform::SdkClassNames::kCloudHelperProxy;
    static constexpr std::string_view SystemPropertyClass = platform::SdkClassNames::kSystemProperty;
    static constexpr std::string_view AdTestViewClass = platform::SdkClassNames::kAdTestView;
    // The one class name here without the Class suffix; its getter does carry it.
    static constexpr std::string_view ApkDownloadManager = platform::SdkClassNames::kApkDownloadManager;

    // The ad report tables; the ad wrapper names its own.
    static constexpr std::string_view AndroidReportTableName = "zolva_ads";
    // A table name, not a class name: it has no getter and never goes through Load.
    static constexpr std::string_view iosReportTableName = "zolvaios_ads";

    // Constant and getter are matched by hand, so a new class needs both.
    [[nodiscard]] static platform::SdkClassHandle getBitmapUtilClass() { return Load(BitmapUtilClass); }
    [[nodiscard]] static platform::SdkClassHandle getCommonsClass() { return Load(CommonsClass); }
    [[nodiscard]] static platform::SdkClassHandle getReportUtilsClass() { return Load(ReportUtilsClass); }
    [[nodiscard]] static platform::SdkClassHandle getCJavaBridgeClass() { return Load(CJavaBridgeClass); }
    [[nodiscard]] static platform::SdkClassHandle getAdUtilsClass() { return Load(AdUtilsClass); }
    [[nodiscard]] static platform::SdkClassHandle getBaseNativeUtilClass() {
        return Load(BaseNativeUtilClass);
    }
    [[nodiscard]] static platform::SdkClassHandle getNativeUtilClass() { return Load(NativeUtilClass); }
    [[nodiscard]] static platform::SdkClassHandle getPromotionUtilsClass() {
        return Load(PromotionUtilsClass);
    }
    [[nodiscard]] static platform::SdkClassHandle getDataUtilClass() { return Load(DataUtilClass); }
    [[nodiscard]] static platform::SdkClassHandle getCloudHeplerProxyClass() {
        return Load(CloudHeplerProxyClass);
    }
    [[nodiscard]] static platform::SdkClassHandle getSystemPropertyClass() {
        return Load(SystemPropertyClass);
    }
    [[nodiscard]] static platform::SdkClassHandle getAdTestViewClass() { return Load(AdTestViewClass); }
    [[nodiscard]] static platform::SdkClassHandle getApkDownloadManagerClass() {
        return Load(ApkDownloadManager);
    }

private:
    // The class name is appended to the prefix, hence its trailing space. The level is given
    // explicitly so that a missing class is reported as a warning.
    static platform::SdkClassHandle Load(std::string_view name) {
        return platform::SdkClassHandle::Load(name, "class not found: ", engine::LogLevel::Warning);
    }
};
