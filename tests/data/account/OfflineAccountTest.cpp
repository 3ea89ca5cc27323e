// The offline account over the real native library kept on the device: the progress lists and
// what the account is told of each change, the upload of a new account and the next login's
// read-back in the same order, the player record's keys, mirrors and one-second store, the
// conflict and switch paths, and what never reaches a log or a report.

#include "tests/data/account/AccountFixture.h"

#include "data/GameDataManager.h"
#include "data/account/PlayerInfo.h"

#include "core/Player.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace account_test {
namespace {

using Json = nlohmann::ordered_json;
using List = std::vector<std::string>;

// Runs the account manager over the real library and a real preference store, and checks that
// memory, store and account agree after each change. A typical test fills the store, logs in,
// changes something through the account and compares the three; StartRun begins a further run on
// the same data. List changes are told to the account one by one, while the player record is only
// marked pending and sent about a second later, so tests that count stores or expect a report tick
// past that second. The later tests raise events by hand or hold back the player's answer to reach
// the conflict and switch paths.
TEST_F(AccountTest, AddingAndRemovingPicturesTellsTheAccountAndKeepsEachListsRule) {
    LogIn();
    struct Case {
        const char* what;
        std::string list;
        std::string before;  // the stored text the list starts from
        std::string id;
        bool remove;
        // The flag of each call is true for an add and false for a removal.
        std::vector<ListCall> told;
        std::string stored;  // the stored text afterwards
    };
    // In the first case p9 is removed and added again. The account keeps ids in order of adding,
    // so this makes p9 its newest, which matches the front place it takes in the stored text,
    // p9,p1,p3.
    const std::vector<Case> cases = {
        {"a present id moves to the front",
         "CompletedPictureID",
         "p1,p9,p3",
         "p9",
         false,
         {{"CompletedPictureID", "p9", false}, {"CompletedPictureID", "p9", true}},
         "p9,p1,p3"},
        {"an append-only list keeps a present id",
         "CompletedHistory",
         "p1,p2",
         "p1",
         false,
         {{"CompletedHistory", "p1", true}},
         "p1,p2"},
        {"an append-only list appends a new id",
         "Completed_Cards_Fruition",
         "p1",
         "p2",
         false,
         {{"Completed_Cards_Fruition", "p2", true}},
         "p1,p2"},
        {"the time-free list joins with a bar",
         "TimeFreeCompleted",
         "p1",
         "p2",
         false,
         {{"TimeFreeCompleted", "p2", true}},
         "p1|p2"},
        {"a name of no list is only told",
         "SomethingElse",
         "",
         "p1",
         false,
         {{"SomethingElse", "p1", true}},
         ""},
        {"the history never loses an id", "CompletedHistory", "p1", "p1", true, {}, "p1"},
        {"removing an id the list lacks tells nothing", "PaintedPictureID", "p1", "p7", true, {}, "p1"},
        {"removing a held id",
         "PaintedNewPictureID",
         "p1,p2",
         "p1",
         true,
         {{"PaintedNewPictureID", "p1", false}},
         "p2"},
    };
    for (const Case& c : cases) {
        prefs->SetString(c.list, c.before);
        // Loads the lists from the text just stored; without it a case would start from the lists
        // the case before it left in memory.
        account->InitLocalData();
        TheCalls().lists.clear();
        if (c.remove)
            account->RemovePictureData(c.list, c.id, true);
        else
            account->AddPictureData(c.list, c.id);
        EXPECT_EQ(TheCalls().lists, c.told) << c.what;
        EXPECT_EQ(prefs->GetString(c.list), c.stored) << c.what;
    }
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(reports.messages.empty()) << reports.messages.front();
}

TEST_F(AccountTest, ANewAccountTakesTheLocalListsAndRecordAndTheNextLoginGivesThemBackInOrder) {
    // The stored lists run in different directions while the account keeps one order, oldest
    // first. So c3,c2,c1 is turned round on upload and the history goes up as it stands.
    prefs->SetString("CompletedPictureID", "c3,c2,c1");  // newest first
    prefs->SetString("CompletedHistory", "c1,c2,c3");    // oldest first
    prefs->SetString("PaintedPictureID", "x2,x1");
    prefs->SetString("TimeFreeCompleted", "t1|t2");
    prefs->SetInt("CurBombCount", 5);
    LogIn();
    ASSERT_EQ(loginCodes, std::vector<int>{0});

    const Json uploaded = Json::parse(AccountData());
    EXPECT_EQ(uploaded["CompletedPictureID"], Json({"c1", "c2", "c3"})) << "kept in the order of adding";
    EXPECT_EQ(uploaded["CompletedHistory"], Json({"c1", "c2", "c3"}));
    EXPECT_EQ(uploaded["PaintedPictureID"], Json({"x1", "x2"}));
    EXPECT_FALSE(uploaded.contains("PaintedNewPictureID")) << "an empty list is left out";
    // The player record travels with the lists, as an object under its own key.
    EXPECT_EQ(uploaded["32760"]["bombCount"], 5);

    // The device's later changes reach the account as they happen.
    account->AddPictureData("CompletedPictureID", "c4");
    account->AddPictureData("CompletedHistory", "c4");

    // The next run, with the preference store emptied, reads the same lists back from the account.
    prefs->DeleteAll();
    // With the store emptied and saved before the new run, the values read below can only come
    // from the account.
    ASSERT_TRUE(prefs->Save());
    StartRun("run1");
    LogIn();
    // c4 was added last, so the account holds c1 to c4 in that order and the reversed read-back
    // puts c4 in front. The history isn't reversed and has c4 at its end.
    EXPECT_EQ(account->completedIdsList, (List{"c4", "c3", "c2", "c1"}));
    EXPECT_EQ(account->completedHistoryIdsList, (List{"c1", "c2", "c3", "c4"}));
    EXPECT_EQ(account->paintedIdsList, (List{"x2", "x1"}));
    EXPECT_EQ(account->timeFreeCompleltedIdsList, (List{"t1", "t2"}));
    EXPECT_EQ(account->GetPlayerString("CurBombCount", ""), "5");
    // DeleteAll leaves an intact store, unlike the damaged file in the next test, so the login
    // doesn't write the lists back into it.
    EXPECT_EQ(prefs->GetString("CompletedPictureID"), "") << "the store keeps its older copy until a change";
}

// A damaged or emptied preference store is set aside; the lists and counts the account also holds
// go back into the fresh store at the next login instead of being lost to its readers.
TEST_F(AccountTest, ADamagedStoreIsRebuiltFromTheAccountRecord) {
    prefs->SetString("PaintedPictureID", "x2,x1");
    prefs->SetString("CompletedPictureID", "c1");
    prefs->SetInt("CurBombCount", 5);
    ASSERT_TRUE(prefs->Save());
    LogIn();
    ASSERT_EQ(loginCodes, std::vector<int>{0});
    const std::filesystem::path file = prefs->File();
    // SQLite opens a file of zero length as a new, empty database without an error, so the empty
    // case needs noticing in another way than the garbage one.
    for (const std::string& damage : {std::string(4096, 'x'), std::string()}) {
        SCOPED_TRACE(damage.empty() ? "empty" : "garbage");
        world.reset();  // the game stops before the store goes
        prefs.reset();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damage;
        // A write-ahead log left beside the file could bring pages of the old database back, and
        // the run would not start from the damage alone. Removing a companion that doesn't exist
        // is no error.
        for (const char* companion : {"-wal", "-shm"}) std::filesystem::remove(file.string() + companion);
        // Begun anew in each round and before the run starts, so the rebuilt message must come
        // from this round's login.
        engine::ScopedLogCapture log;
        StartRun("run1");
        EXPECT_TRUE(prefs->WasSetAside());
        LogIn();
        EXPECT_EQ(prefs->GetString("PaintedPictureID"), "x2,x1");
        EXPECT_EQ(prefs->GetString("CompletedPictureID"), "c1");
        EXPECT_EQ(prefs->GetInt("CurBombCount"), 5);
        EXPECT_TRUE(log.Contains("rebuilt from the account record"));
    }
}

TEST_F(AccountTest, GameDataReplacesOnlyTheListsItNamesAndASecondResultRaisesNoCallback) {
    prefs->SetString("PaintedPictureID", "keep");
    LogIn();
    // Writes to the library beneath the account manager, whose lists in memory learn nothing of it
    // until the next login result. The cast takes its signature from the declared function, and
    // nothing checks it against the loaded one.
    auto* store = reinterpret_cast<decltype(::storeUserDefineData)*>(
        KeepAccountUtils::FromBuiltLibrary("storeUserDefineData"));
    // Here the record is a string holding JSON, while the upload of a new account sends an object;
    // both forms must be read.
    ASSERT_EQ(store("{}", R"({"CompletedPictureID":["a","b","c"],"32760":"{\"bombCount\":9}"})"), 0);
    account->ClearAllData();
    // The data stored above names no PaintedPictureID, so this value must outlast the result. The
    // list it does name arrives as a,b,c and is turned round to c,b,a.
    account->paintedIdsList = {"keep"};

    // Asks the library directly, past the manager, so the result updates the lists but counts to
    // the cycle that has already raised its callback. The manager's own LoginGameBySelf below
    // opens a new cycle, and the count goes to 2.
    KeepAccountUtils::GetInstance().LoginGameBySelf();  // not a new cycle
    ASSERT_TRUE(TickUntil([&] { return !account->completedIdsList.empty(); }));
    EXPECT_EQ(account->completedIdsList, (List{"c", "b", "a"}));
    EXPECT_EQ(account->paintedIdsList, (List{"keep"}));
    EXPECT_EQ(account->GetPlayerString("CurBombCount", ""), "9") << "a record given as JSON text";
    EXPECT_EQ(loginCodes.size(), 1u);

    account->LoginGameBySelf();  // a new cycle raises again
    ASSERT_TRUE(TickUntil([&] { return loginCodes.size() == 2; }));
}

TEST_F(AccountTest, RecordKeysReadTheirDefaultsAndMirrorIntoTheStore) {
    // Nothing has been set or logged in yet. A key of the record answers with the record's own
    // default and not the caller's: VTLToken gives "0" although "x" was passed.
    EXPECT_EQ(account->GetPlayerString("TipCount", ""), "1");
    EXPECT_EQ(account->GetPlayerString("CurBombCount", ""), "3");
    EXPECT_EQ(account->GetPlayerString("VTLToken", "x"), "0");
    EXPECT_EQ(account->GetPlayerString("RookieActivityValid", ""), "0");
    EXPECT_EQ(account->GetPlayerString("NormalActivityValid", ""), "1");
    EXPECT_EQ(account->GetPlayerString("FirstLoginDTKey", "d"), "");

    // An emptied value differs by key: VTLToken falls back to the caller's text,
    // NormalActivityValid to its own "1".
    account->SetPlayerString("VTLToken", "");
    account->SetPlayerString("NormalActivityValid", "");
    EXPECT_EQ(account->GetPlayerString("VTLToken", "fallback"), "fallback");
    EXPECT_EQ(account->GetPlayerString("NormalActivityValid", ""), "1");

    account->SetPlayerString("CurBombCount", "4");
    EXPECT_EQ(prefs->GetInt("CurBombCount"), 4);
    account->SetPlayerString("TipCount", "7");
    EXPECT_EQ(prefs->GetInt("TipCount"), 7);
    EXPECT_EQ(account->GetPlayerString("TipCount", ""), "7");

    // The second argument is the value's id within the list. Setting 12 again replaces its entry
    // in place, so 12,3 becomes 12,3|14,1 and then 12,5|14,1.
    account->SetPlayerString("CURRENT_FRUITION_PROGRESS", "12", "3");
    account->SetPlayerString("CURRENT_FRUITION_PROGRESS", "14", "1");
    account->SetPlayerString("CURRENT_FRUITION_PROGRESS", "12", "5");
    EXPECT_EQ(prefs->GetString("CURRENT_FRUITION_PROGRESS"), "12,5|14,1");
    EXPECT_EQ(account->GetFruitionProgress("12"), 5);
    EXPECT_EQ(account->GetFruitionProgress("99"), 0);
    EXPECT_EQ(account->GetFruitionCompleteDTime("12"), "");
    EXPECT_EQ(account->GetPlayerString("CURRENT_FRUITION_PROGRESS", "d"), "12,5|14,1")
        << "keyed lists read the store";

    LogIn();
    // Lets the login's own pending store run out first; otherwise IsRecordPending could be true
    // below for a reason other than SomeOtherKey.
    TickSeconds(1.5);
    ASSERT_FALSE(account->IsRecordPending());
    account->SetPlayerString("SomeOtherKey", "text");
    EXPECT_EQ(prefs->GetString("SomeOtherKey"), "text");
    EXPECT_EQ(account->GetPlayerString("SomeOtherKey", ""), "text");
    EXPECT_FALSE(account->IsRecordPending()) << "a key outside the record is plain store text";
}

TEST_F(AccountTest, ChangesWithinThePendingSecondMakeOneStore) {
    LogIn();
    TickSeconds(1.5);
    // Counting starts only after the login's own store has had time to go out.
    TheCalls().stores = 0;
    // The second runs from this first change. At 0.9 nothing has been sent, at 1.1 one store has.
    // Had the change at 0.3 restarted the wait, the store would come at 1.3 and the count at 1.1
    // would still be 0.
    account->SetPlayerString("CurBombCount", "4");
    TickSeconds(0.3);
    account->SetPlayerString("AccumulateLoginDays", "2");
    TickSeconds(0.6);
    EXPECT_EQ(TheCalls().stores, 0);
    TickSeconds(0.2);
    EXPECT_EQ(TheCalls().stores, 1) << "one store within a second of pending time";
    TickSeconds(3);
    EXPECT_EQ(TheCalls().stores, 1);
    // The one store carries both changes, the early and the later one.
    const Json stored = Json::parse(AccountData())["32760"];
    EXPECT_EQ(stored["bombCount"], 4);
    EXPECT_EQ(stored["accumulateLoginDays"], 2);
}

TEST(PlayerInfo, TheJsonFormReadsBackEqualAndTheOlderPerAchievementKeysConvert) {
    PlayerInfo record;
    record.tipCount = "2";
    record.bombCount = 6;
    record.actEndTime = "2026-1-2";
    record.fruitionProgressList = {"12,3", "14,1"};
    const std::string json = record.ToJson();
    const Json parsed = Json::parse(json);
    // Json is the ordered kind, so begin() is the first member as written and the check covers the
    // order of the text.
    EXPECT_EQ(parsed.begin().key(), "already_login");
    EXPECT_TRUE(parsed["firstLoginDT"].is_null()) << "an unset text";
    EXPECT_EQ(PlayerInfo::FromJson(json), record);
    // A member of the wrong type fails the whole record, while an unknown member is ignored.
    EXPECT_FALSE(PlayerInfo::FromJson(R"({"bombCount":"many"})"));
    EXPECT_EQ(PlayerInfo::FromJson(R"({"bombCount":2,"other":1})")->bombCount, 2);

    // A plain TEST has no fixture to do this, so it resets the process state and opens its own
    // store in a temporary folder.
    engine::ResetProcessState();
    test_support::TempFolder folder;
    auto prefs = engine::PreferenceStore::Open(folder.Path() / "p.sqlite");
    // The older form has one key for each achievement, with the id at its end, so the ids passed
    // to LoadFromPreferences say which keys to look for. 12 has a progress of 3 and becomes
    // "12,3"; 14 has only a time and gets no progress entry. The joined text is also written back
    // to the store.
    prefs->SetInt("CURRENT_FRUITION_PROGRESS12", 3);
    prefs->SetString("FRUITION_COMPLETED_TIME14", "2026-1-1");
    prefs->SetInt("fruition_change_state12", 1);
    const PlayerInfo loaded = PlayerInfo::LoadFromPreferences(*prefs, {"12", "14"});
    EXPECT_EQ(loaded.fruitionProgressList, List{"12,3"});
    EXPECT_EQ(loaded.GetFruitionCompletedTime("14"), "2026-1-1");
    EXPECT_EQ(prefs->GetString("CURRENT_FRUITION_PROGRESS"), "12,3");
    // Split at the bars, only "12,8" is an id and one value. "bad" has no value and "14,2,x" has
    // one part too many, so 14 reads as 0, and 12 gives 8 instead of the older key's 3.
    prefs->SetString("CURRENT_FRUITION_PROGRESS", "12,8|bad|14,2,x");
    const PlayerInfo again = PlayerInfo::LoadFromPreferences(*prefs, {"12", "14"});
    EXPECT_EQ(again.GetFruitionProgress("12"), 8) << "the new key wins once written";
    EXPECT_EQ(again.GetFruitionProgress("14"), 0) << "an entry of another shape is skipped";
    EXPECT_EQ(loaded.tipCount, "1");
    EXPECT_EQ(loaded.normalActivityValid, "1");
}

TEST_F(AccountTest, AConflictQueuesTheSocialPopupAndAFailedBindingIsRemembered) {
    LogIn();
    // Of the conflict codes tried here only -999 queues the popup; -5 leaves the queue empty.
    KeepAccountUtils::conflictDataAct().Raise(GameDataResponse{-5, "", "", ""});
    EXPECT_TRUE(QueuedSocialTriggers().empty());
    KeepAccountUtils::conflictDataAct().Raise(GameDataResponse{-999, "", "", ""});
    EXPECT_EQ(QueuedSocialTriggers(), List{"1"});

    // After a failed binding with no social id known, the next login result is let go.
    KeepAccountUtils::gameDataAct().Raise(GameDataResponse{-1, "", "", ""});
    KeepAccountUtils::gameDataAct().Raise(GameDataResponse{-209, "", "", ""});
    account->LoginGameBySelf();
    TickSeconds(0.5);
    // Waiting until the library can load the data, and ticking on after it, gives the login result
    // time to arrive. A count still at 1 then means the result was let go, not that it is late.
    ASSERT_TRUE(TickUntil([&] { return KeepAccountUtils::GetInstance().LoadGameData().code == 0; }));
    TickSeconds(0.5);
    EXPECT_EQ(loginCodes.size(), 1u);
    EXPECT_EQ(QueuedSocialTriggers(), List{"1"});
}

TEST_F(AccountTest, ASwitchAsksFirstAndWipesTheDeviceOnlyWhenThePlayerAgrees) {
    LogIn();
    prefs->SetString("CompletedPictureID", "mine");
    prefs->SetString("SocialUserName", "Old Name");
    prefs->SetInt("IsAgreeGDPR", 1);
    prefs->SetString("lastCheckRecommendPictureTime", "2026-1-1");
    account->completedIdsList = {"mine"};

    // Holds the answer function in place of a dialog, so the test can look at the device while the
    // question is still open.
    std::function<void(bool)> pending;
    OfflineAccountManager::SetSwitchQuestion(
        [&](std::function<void(bool)> answer) { pending = std::move(answer); });
    Player::Instance().socialUserID = "social-2";
    // The flag makes the coming login a switch. A refusal clears it, which is why it is set again
    // before the second attempt.
    account->IsChangeAccount = true;
    ASSERT_TRUE(OfflineAccountManager::Init("social-2"));
    ASSERT_TRUE(TickUntil([&] { return static_cast<bool>(pending); }));
    EXPECT_EQ(prefs->GetString("CompletedPictureID"), "mine") << "nothing wiped before the answer";

    // No: the progress stays, and the previous account (the device's) starts again.
    std::exchange(pending, nullptr)(false);
    EXPECT_FALSE(account->IsChangeAccount);
    // The device's login answers meanwhile.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    // The condition is time alone: it keeps the game ticking for 300 ms so that a late login
    // result gets its chance to disturb the progress.
    ASSERT_TRUE(TickUntil([&] { return std::chrono::steady_clock::now() > settled; }));
    EXPECT_EQ(prefs->GetString("CompletedPictureID"), "mine");
    EXPECT_EQ(account->completedIdsList, List{"mine"});
    EXPECT_FALSE(prefs->HasKey("SocialID")) << "the refused account's id is not kept";
    EXPECT_TRUE(QueuedSocialTriggers().empty());
    Player::Instance().socialUserID = "social-2";

    account->IsChangeAccount = true;
    ASSERT_TRUE(OfflineAccountManager::Init("social-2"));
    ASSERT_TRUE(TickUntil([&] { return static_cast<bool>(pending); }));
    std::exchange(pending, nullptr)(true);
    // Agreeing wipes the progress but carries a few values across: the old name under a key of its
    // own, the consent and the time of the last check. ALREADY_GUIDE was never set by the test, so
    // the switch itself writes it.
    EXPECT_FALSE(prefs->HasKey("CompletedPictureID"));
    EXPECT_EQ(prefs->GetString("SocialPrvUserName"), "Old Name");
    EXPECT_EQ(prefs->GetInt("IsAgreeGDPR"), 1);
    EXPECT_EQ(prefs->GetString("lastCheckRecommendPictureTime"), "2026-1-1");
    EXPECT_EQ(prefs->GetInt("ALREADY_GUIDE"), 1);
    EXPECT_EQ(prefs->GetString("SocialID"), "social-2");
    EXPECT_TRUE(account->completedIdsList.empty());
    EXPECT_EQ(QueuedSocialTriggers(), List{"2"});
}

TEST_F(AccountTest, ARecordTheAccountRefusesIsReportedWithoutItsContent) {
    LogIn();
    // A record the account refuses (too large for the buffer) is reported by size alone.
    account->SetPlayerString("VTLAssets", std::string(KeepAccountUtils::len, 'a'));
    TickSeconds(1.5);
    ASSERT_EQ(reports.messages.size(), 1u);
    EXPECT_NE(reports.messages[0].find("DoStoreOperation:-7"), std::string::npos) << reports.messages[0];
    // A value of len characters could not hide in under 300, so this bound shows that the content
    // was left out.
    EXPECT_LT(reports.messages[0].size(), 300u);
}

}  // namespace
}  // namespace account_test
