/*
 * Builds the addresses of the game's web pages by appending a fixed page id to the site address
 * from the build settings, which is read again on each call.
 */
#include "core/ConstantUtils.h"

#include "engine/core/Setting.h"

namespace {

const engine::Setting<std::string> kSiteAddress{"build.siteAddress", "",
                                                "the game's web site: terms, privacy and ad choice pages"};

std::string SitePage(std::string_view query) {
    return kSiteAddress.Get() + "/index.html?" + std::string(query);
}

}  // namespace

std::string ConstantUtils::termsURL() { return SitePage("id=service"); }
std::string ConstantUtils::privacyURL() { return SitePage("id=policy"); }
std::string ConstantUtils::adChoiceURL() { return SitePage("id=advchoices"); }
