/*
 * Connects the buttons of a test panel to the account library and writes the replies into the
 * panel's texts. The scene fills the node lists by position, so the indexes used here are a
 * contract with its data. Login starts the library and its answer arrives later in LoginDataRecv,
 * which sets bLoginState and changes what is shown. The other library calls return their reply
 * directly, and their handlers put it into contentTxt.
 */
#include "diagnostics/account/UIController.h"

#include "diagnostics/DiagnosticsConsole.h"
#include "diagnostics/TestAction.h"
#include "diagnostics/TestViews.h"
#include "diagnostics/account/AccountPanels.h"

#include "data/account/KeepAccountUtils.h"

#include "engine/core/Setting.h"
#include "engine/resources/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace {

const engine::Setting<std::string> kAccountServer{
    "diagnostics.accountServer", "",
    "account server the account test panels log in to; empty: the test accounts stay on the device"};

// Every key of the game's upload, 400 each: the user-defined data the panel sends.
constexpr const char* kUserDefineDetail = R"({"1":400,"2":400,"101":400,"102":400,"103":400})";

void Print(const std::string& text) { DiagnosticsConsole::Write(engine::LogLevel::Info, text); }

}  // namespace

std::string TestStore::ToJson() const {
    // An ordered object writes the members in the order they are added here; the plain json type
    // would sort them by name.
    nlohmann::ordered_json json;
    json["level"] = level;
    json["timeElapsed"] = timeElapsed;
    json["playerName"] = playerName;
    // Indent -1 writes one compact line, such as {"level":1,"timeElapsed":47.5,"playerName":"A"}.
    // The replace handler puts a substitute character where playerName is not valid UTF-8; the
    // default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Mytest passes this value to its Init too, so one setting directs both panels.
std::string UIController::AccountServer() { return kAccountServer.Get(); }

void UIController::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<UIController>("UIController")
        .Custom("initBtn", diagnostics::NodeList(&UIController::initBtn))
        .Custom("panel", diagnostics::NodeList(&UIController::panel))
        .Custom("initTxt", diagnostics::NodeList(&UIController::initTxt))
        .Custom("contentTxt", diagnostics::NodeList(&UIController::contentTxt))
        .Field("device", &UIController::device)
        .Field("playerName", &UIController::playerName);
    // The action names are plain strings apart from the method pointers, so renaming a method does
    // not rename its action.
    TestAction::Register("UIController", "Login", &UIController::Login);
    TestAction::Register("UIController", "SwitchPanel", &UIController::SwitchPanel);
    TestAction::Register("UIController", "LoadGameData", &UIController::LoadGameData);
    TestAction::Register("UIController", "StoreGameData", &UIController::StoreGameData);
    TestAction::Register("UIController", "DoOperationId1", &UIController::DoOperationId1);
    TestAction::Register("UIController", "DoOperationId2", &UIController::DoOperationId2);
    TestAction::Register("UIController", "DoOperationId101", &UIController::DoOperationId101);
    TestAction::Register("UIController", "DoOperationId102", &UIController::DoOperationId102);
    TestAction::Register("UIController", "DoOperationId103", &UIController::DoOperationId103);
    TestAction::Register("UIController", "DoOperationStore", &UIController::DoOperationStore);
}

void UIController::Awake() {
    // Taken before the subscriptions, so the offline account has stopped listening by the time
    // this panel's handlers are added.
    diagnostics::TakeAccountLibrary();
    KeepAccountUtils::loginDataAct().Subscribe(this, &UIController::LoginDataRecv);
    KeepAccountUtils::gameDataAct().Subscribe(this, &UIController::GameDataRecv);
}

void UIController::OnDestroy() {
    // Pairs with the take in Awake; the account hears events again once the last panel has
    // released the library.
    diagnostics::ReleaseAccountLibrary();
    KeepAccountUtils::loginDataAct().Unsubscribe(this, &UIController::LoginDataRecv);
    KeepAccountUtils::gameDataAct().Unsubscribe(this, &UIController::GameDataRecv);
}

void UIController::Login() {
    // A true result means that the start was accepted, not that the login succeeded, so nothing is
    // shown here.
    if (!KeepAccountUtils::GetInstance().Init(LoginType::Device, kGameId, device, kPlatform, false, 0,
                                              AccountServer()))
        DiagnosticsConsole::Write(engine::LogLevel::Error, "Login: the account library refused to start");
}

// Goes one way, from panel 0 to panel 1. An entry the scene did not fill is skipped by SetShown.
void UIController::SwitchPanel() {
    diagnostics::SetShown(panel, 0, false);
    diagnostics::SetShown(panel, 1, true);
}

void UIController::LoadGameData() {
    // Nothing happens until a login has answered with code 0, and a later failed login closes this
    // again.
    if (!bLoginState) return;
    const GameDataResponse reply = KeepAccountUtils::GetInstance().LoadGameData();
    diagnostics::SetText(contentTxt, 0, "data : " + diagnostics::RedactedGameData(reply.data));
}

void UIController::StoreGameData() {
    const std::int32_t code = KeepAccountUtils::GetInstance().StoreUserDefineData("{}", kUserDefineDetail);
    // The upload returns a bare code, so the text shows a number. Text 6 is shared with
    // DoOperationStore, and the latest result replaces the one before.
    diagnostics::SetText(contentTxt, 6, std::to_string(code));
}

// The callers pair operations 1, 2, 101, 102 and 103 with texts 1 to 5, so DoOperationId101 passes
// 101 and 3. Text 0 belongs to LoadGameData and text 6 to the upload and the store.
void UIController::DoOperation(std::int32_t code, std::size_t textIndex) {
    const GameDataResponse reply = KeepAccountUtils::GetInstance().DoOfflineOperation(code);
    diagnostics::SetText(contentTxt, textIndex, "message : " + reply.message);
}

void UIController::DoOperationStore() {
    // Level and time are fixed sample values; the scene supplies the name.
    const TestStore record{1, 47.5f, playerName};
    const GameDataResponse reply = KeepAccountUtils::GetInstance().DoStoreOperation(record.ToJson());
    diagnostics::SetText(contentTxt, 6, "message : " + reply.message);
}

void UIController::GameDataRecv(const GameDataResponse& response) {
    Print(diagnostics::GameDataCallbackLine(response));
}

void UIController::LoginDataRecv(const GameDataResponse& response) {
    Print(diagnostics::LoginCallbackLine(response));
    Print("LoginData Callback gameData: " + diagnostics::RedactedGameData(response.gameData));
    // Set before the display changes below, which depend on it. A repeated login overwrites the
    // earlier result, in either direction.
    bLoginState = response.code == 0;
    // Code 0 shows text 0 and any other code text 1; text 2 shows the redacted login data in both
    // cases.
    diagnostics::SetShown(initTxt, bLoginState ? 0 : 1, true);
    diagnostics::SetShown(initTxt, 2, true);
    diagnostics::SetText(initTxt, 2, diagnostics::RedactedLoginData(response.data));
    // Button 0 is hidden after any answer, while button 1 appears only after a successful login.
    diagnostics::SetShown(initBtn, 0, false);
    if (bLoginState) diagnostics::SetShown(initBtn, 1, true);
}
