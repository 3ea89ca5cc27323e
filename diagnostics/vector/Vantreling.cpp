/*
 * Opens the vector painting page without the normal boot flow. FindSamplePicture turns an id into
 * a checked card record, RegisterScene stores that record in a scene builder, and the builder
 * creates the roots and cameras before adding the component whose Start shows the page.
 */
#include "diagnostics/vector/Vantreling.h"

#include "paint/page/LoadingChecker.h"
#include "ui/GameCameras.h"
#include "ui/UIRoot.h"

#include "core/AppStateContext.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

namespace ApplicationState {

engine::Result<CardVO> Vantreling::FindSamplePicture(std::string_view id) {
    const std::optional<std::string> text = engine::Resources::LoadText("Base/JsonData/Cards");
    // Parsing runs with exceptions off, so a missing resource and malformed JSON both end as a
    // value that is not an array and share the error below.
    const nlohmann::json rows = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!rows.is_array()) return engine::Error("the built-in library's table does not read");
    for (const nlohmann::json& row : rows) {
        if (!row.is_object() || row.value("id", std::string()) != id) continue;
        CardVO card;
        try {
            card = row.get<CardVO>();
        } catch (const std::exception& error) {
            return engine::Error("the built-in record of " + std::string(id) +
                                 " does not read: " + error.what());
        }
        if (card.isColoring != "1")
            return engine::Error(std::string(id) +
                                 " is a bitmap picture; the vector starter opens vector pictures");
        return card;
    }
    return engine::Error("no picture " + std::string(id) + " in the built-in library");
}

void Vantreling::RegisterScene(engine::World& world, CardVO picture) {
    // The builder captures its own copy of the card, because it runs after this call has returned.
    world.RegisterScene(std::string(kSceneName), [picture](engine::World& w) {
        w.CreateObject("GameRoot").AddComponent<AppStateContext>();
        CreateGameCameras(w);
        (void)UIRoot::Instance();
        w.CreateObject("Vantreling").AddComponent<Vantreling>(picture);
    });
}

void Vantreling::Start() {
    engine::Log::Error("Init");
    // The page takes the whole UI root's normal layer and, once shown, registers the colouring
    // control and builds the board from the picture's built-in files.
    VantrelManager::ShowPaint(m_picture);
    engine::Log::Error("Init end");
}

}  // namespace ApplicationState
