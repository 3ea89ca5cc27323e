/*
 * Drives the account library without any input and logs what it answers. Awake takes the library's
 * events and subscribes the two handlers, Start asks for the login, and LoginDataRecv carries the
 * run on from there.
 */
#include "diagnostics/account/Mytest.h"

#include "diagnostics/DiagnosticsConsole.h"
#include "diagnostics/account/AccountPanels.h"
#include "diagnostics/account/UIController.h"

#include "data/account/KeepAccountUtils.h"

#include "engine/resources/TypeRegistry.h"

#include <fmt/format.h>

namespace {

void Print(const std::string& text) { DiagnosticsConsole::Write(engine::LogLevel::Info, text); }

void PrintReply(std::string_view what, const GameDataResponse& reply) {
    Print(fmt::format("{} : {} {} {}", what, reply.code, diagnostics::RedactedGameData(reply.data),
                      reply.message));
}

}  // namespace

void Mytest::RegisterType() {
    engine::TypeRegistry::Instance().Register<Mytest>("Mytest").Field("device", &Mytest::device);
}

void Mytest::Awake() {
    diagnostics::TakeAccountLibrary();
    KeepAccountUtils::loginDataAct().Subscribe(this, &Mytest::LoginDataRecv);
    KeepAccountUtils::gameDataAct().Subscribe(this, &Mytest::GameDataRecv);
}

// Mirrors Awake: without the release the panel count would stay up and the offline account would
// not hear the library again. Each Unsubscribe names the same object and method as its Subscribe.
void Mytest::OnDestroy() {
    diagnostics::ReleaseAccountLibrary();
    KeepAccountUtils::loginDataAct().Unsubscribe(this, &Mytest::LoginDataRecv);
    KeepAccountUtils::gameDataAct().Unsubscribe(this, &Mytest::GameDataRecv);
}

void Mytest::Start() {
    // All arguments but the device come from UIController or match its own Init call, so both
    // panels log in to the same game and server.
    const bool started = KeepAccountUtils::GetInstance().Init(LoginType::Device, UIController::kGameId,
                                                              device, UIController::kPlatform, false, 0,
                                                              UIController::AccountServer());
    // This logs whether Init accepted the start; the login's own result comes through
    // LoginDataRecv.
    Print(fmt::format("Mytest Init : {}", started));
}

void Mytest::GameDataRecv(const GameDataResponse& response) {
    Print(diagnostics::GameDataCallbackLine(response));
}

void Mytest::LoginDataRecv(const GameDataResponse& response) {
    Print(diagnostics::LoginCallbackLine(response));
    KeepAccountUtils& library = KeepAccountUtils::GetInstance();
    // Loading is tried whatever the login's code, so the log also shows how the library answers
    // after a failed login.
    const GameDataResponse loaded = library.LoadGameData();
    PrintReply("LoadGameData", loaded);
    if (response.code != 0) return;
    for (const int operation : kOperations)
        PrintReply(fmt::format("DoOfflineOperation {}", operation), library.DoOfflineOperation(operation));
}
