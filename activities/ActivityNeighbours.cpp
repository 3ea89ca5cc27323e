#include "activities/ActivityNeighbours.h"

#include "core/ServiceLookup.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

ActivityLibraryPages& ActivityLibraryPages::Get() {
    return ServiceOrStandIn<ActivityLibraryPages, NoLibraryPages>();
}
ActivityAchievements& ActivityAchievements::Get() {
    return ServiceOrStandIn<ActivityAchievements, NoActivityAchievements>();
}

void NoLibraryPages::RefreshMainMenu() { engine::Log::Info("[Activity] no main menu to refresh"); }

void NoLibraryPages::JumpToActivityCategory() {
    engine::Log::Info("[Activity] no library to show the category");
}

void NoLibraryPages::ShowThemePage(const nlohmann::json& theme) {
    // value() needs a JSON object: a missing id logs as empty, but a theme of another JSON kind
    // throws.
    engine::Log::Info("[Activity] no theme page for theme {}", theme.value("id", std::string()));
}

void NoLibraryPages::ShowPictureActions(const CardPtr& card) {
    engine::Log::Info("[Activity] no picture actions for {}", card ? card->id : std::string());
}
