#include "core/ConstantUtils.h"

#include "engine/core/Settings.h"

namespace {

std::string SitePage(std::string_view query) {
    return engine::Settings::Instance().GetString("build.siteAddress") + "/index.html?" + std::string(query);
}

}  // namespace

std::string ConstantUtils::termsURL() { return SitePage("id=service"); }
std::string ConstantUtils::privacyURL() { return SitePage("id=policy"); }
std::string ConstantUtils::adChoiceURL() { return SitePage("id=advchoices"); }
