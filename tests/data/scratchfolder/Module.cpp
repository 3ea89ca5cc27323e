/*
 * Puts a recording layer in front of the achievement popups and adds a script command and a scene
 * starter, all writing to one shared journal. DiagnosticsModule hands these entry points to the
 * engine as function pointers, so nothing here runs until the engine calls them. The layer wraps
 * whatever answer is in place when StartScratch runs, so that answer must be provided earlier.
 */
#include "diagnostics/Module.h"

#include "ui/Neighbours.h"

#include "engine/core/EngineServices.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "platform/common/Common.h"

#include <span>
#include <string>

namespace {

// The recorder is made on first use and then shared, so the lines of every source land in one file
// in the order they happen.
const platform::JsonLinesRecorder& Journal() {
    static const platform::JsonLinesRecorder journal("scratch.jsonl");
    return journal;
}

// Passes every call on to the answer it was put in front of.
class HeardAchievementPopups final : public AchievementPopups {
public:
    explicit HeardAchievementPopups(AchievementPopups& next) : m_next(next) {}
    // Recorded before it is passed on, so this line precedes anything the wrapped answer causes.
    void PopupFruitions() override {
        Journal().Record({{"heard", "PopupFruitions"}, {"frame", engine::Time::FrameCount()}});
        m_next.PopupFruitions();
    }

private:
    // Not owned: the wrapped answer must outlive this object.
    AchievementPopups& m_next;
};

void StartScratch(engine::EngineServices& services) {
    // Get runs before Replace, so the wrapper holds the earlier answer. Looked up afterwards, it
    // would find itself and call itself without end.
    services.Replace<AchievementPopups>(services.Create<HeardAchievementPopups>(AchievementPopups::Get()));
}

void RegisterScratchVerbs(engine::EngineServices&, engine::ScriptedInputSource& script) {
    script.RegisterCommand("scratch", [](std::span<const std::string> words) {
        std::string note;
        // Joins the words with single spaces: "a", "b" gives "a b", and no words give an empty
        // note.
        for (const std::string& word : words) note += (note.empty() ? "" : " ") + word;
        Journal().Record({{"note", note}, {"frame", engine::Time::FrameCount()}});
    });
}

engine::Result<std::string> RegisterScratchScene(engine::World& world, std::string_view value) {
    if (!value.empty()) return engine::Error(std::string(value) + ": the scratch starter takes no value");
    // The started line is written when the scene is built, not when it is registered.
    world.RegisterScene("ScratchStarter", [](engine::World& scene) {
        scene.CreateObject("ScratchStarter");
        Journal().Record({{"started", "ScratchStarter"}});
    });
    return std::string("ScratchStarter");
}

constexpr engine::Starter kStarters[] = {
    {.option = "--scratch-starter",
     .usage = "  --scratch-starter   a bare scene of the scratch folder instead of the game\n",
     .registerScene = &RegisterScratchScene},
};

}  // namespace

const engine::Module& DiagnosticsModule() {
    static const engine::Module module{.name = "diagnostics",
                                       .start = &StartScratch,
                                       .registerScriptVerbs = &RegisterScratchVerbs,
                                       .starters = kStarters};
    return module;
}
