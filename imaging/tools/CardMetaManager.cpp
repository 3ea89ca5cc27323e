/*
 * Keeps region records in cardDict by picture name and moves them between that table and files.
 * The look-ups try the table first, except the editor one, which reads the file each time; a
 * successful load puts its record in the table and a failed one leaves the table as it was.
 * Working and final records share one key, so whichever was loaded last answers for both. Saving
 * writes the file only and does not touch the table.
 */
#include "imaging/tools/CardMetaManager.h"

#include "core/FileHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/io/Io.h"

namespace QuilletSpace {

CardMetaManager& CardMetaManager::Instance() {
    if (CardMetaManager* live = s_instance.Get()) return *live;
    if (engine::World* world = engine::World::CurrentOrNull()) {
        CardMetaManager* found = world->FindObjectOfType<CardMetaManager>();
        if (!found) found = &world->CreateObject("CardMetaManager").AddComponent<CardMetaManager>();
        s_instance = engine::Handle<CardMetaManager>(found);
        return *found;
    }
    // Without a world the class owns the instance itself. It stays the answer even if a world
    // starts later, until ResetInstance.
    if (!s_detached) s_detached = std::make_unique<CardMetaManager>();
    s_instance = engine::Handle<CardMetaManager>(s_detached.get());
    return *s_detached;
}

// Forgets the instance and frees a detached one; one that sits on a world object is not destroyed
// here.
void CardMetaManager::ResetInstance() {
    s_instance.Reset();
    s_detached.reset();
}

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] const bool kInstanceReset =
    engine::RegisterProcessReset(engine::ResetStage::Objects, &CardMetaManager::ResetInstance);
}  // namespace

// The first live instance stays. A later one destroys itself and returns before it can take over
// the handle or be kept across scene loads.
void CardMetaManager::Awake() {
    CardMetaManager* live = s_instance.Get();
    if (live && live != this) {
        engine::World::Current().Destroy(*this);
        return;
    }
    s_instance = engine::Handle<CardMetaManager>(this);
    if (engine::Object* object = GetObject()) engine::World::Current().DontDestroyOnLoad(*object);
}

CardMetaManager::Record CardMetaManager::GetTempMetaInfoOfCard(const std::string& cardName) {
    if (Record known = GetCardMetaInfoFormDic(cardName)) return known;
    return LoadMetaInfoForCard(cardName, FileHelper::TempMetaFilePathForCard(cardName));
}

// Skips the table so that changes on disk are seen, then replaces the entry. Holders of the
// earlier Record keep the old object.
CardMetaManager::Record CardMetaManager::GetTempMetaInfoOfCardInEditor(const std::string& cardName) {
    return LoadMetaInfoForCard(cardName, FileHelper::TempMetaFilePathForCard(cardName));
}

CardMetaManager::Record CardMetaManager::GetFinialMetaInfoOfCard(const std::string& cardName) {
    if (Record known = GetCardMetaInfoFormDic(cardName)) return known;
    return LoadMetaInfoForCard(cardName, FileHelper::FinialMetaFilePathForCard(cardName));
}

CardMetaManager::Record CardMetaManager::GetCardMetaInfoFormDic(const std::string& cardName) const {
    const auto found = cardDict.find(cardName);
    return found == cardDict.end() ? nullptr : found->second;
}

// Null covers a missing file, a failed read and a refused record; the log tells them apart.
CardMetaManager::Record CardMetaManager::LoadMetaInfoForCard(const std::string& cardName,
                                                             const std::string& path) {
    if (path.empty() || !engine::io::IsFile(path)) {
        engine::Log::Info("File not found:{}", path);
        return nullptr;
    }
    engine::Log::Info("load file path: {}", path);
    engine::Result<engine::io::Bytes> bytes = engine::io::ReadBytes(path);
    if (!bytes) {
        engine::Log::Error("{}", bytes.GetError().Message());
        return nullptr;
    }
    engine::Result<CardMetaInfo> record = CardMetaInfo::Deserialize(*bytes);
    if (!record) {
        engine::Log::Error("{}: {}", path, record.GetError().Message());
        return nullptr;
    }
    Record shared = std::make_shared<CardMetaInfo>(std::move(record).Value());
    cardDict[cardName] = shared;
    engine::Log::Info("Load file success: {}", path);
    return shared;
}

// The result is dropped here, so a failed save shows only in the log.
void CardMetaManager::SaveTempMetaInfo(const CardMetaInfo& record) {
    SaveMetaInfoToFile(record, FileHelper::TempMetaFilePathForCard(record.name));
}

void CardMetaManager::SaveFinialMetaInfo(const CardMetaInfo& record) {
    SaveMetaInfoToFile(record, FileHelper::FinialMetaFilePathForCard(record.name));
}

bool CardMetaManager::SaveMetaInfoToFile(const CardMetaInfo& record, const std::string& path) {
    if (path.empty()) {
        engine::Log::Error("refused to save a region record named \"{}\"", record.name);
        return false;
    }
    const std::filesystem::path target(path);
    // The folder has to exist before the write, as on a first save it may not.
    if (engine::Status made = engine::io::CreateFolders(target.parent_path()); !made) {
        engine::Log::Error("{}", made.GetError().Message());
        return false;
    }
    if (engine::Status written = engine::io::WriteBytes(target, record.Serialize()); !written) {
        engine::Log::Error("{}", written.GetError().Message());
        return false;
    }
    engine::Log::Info("Save file success: {}", path);
    return true;
}

// A null answer means "ask again later": the record appears in the table once the task has run. If
// the read fails it stays null, and the next call starts a new read. Nothing marks a read as under
// way, so a call in between starts another.
CardMetaManager::Record CardMetaManager::GetFinialMetaInfoOfCardByRequest(const std::string& cardName) {
    engine::Log::Info("GetFinialMetaInfoOfCardByRequest");
    if (Record known = GetCardMetaInfoFormDic(cardName)) return known;
    (void)StartTask(LoadMetaInfoForCardByRequest(cardName, FileHelper::FinialMetaFilePathForCard(cardName)));
    return nullptr;
}

// The strings are taken by value because the coroutine goes on after the caller has returned;
// references could dangle past the co_await.
engine::Task<> CardMetaManager::LoadMetaInfoForCardByRequest(std::string cardName, std::string path) {
    engine::Log::Info("load file path: {}", path);
    // The shipped folder is local on the desktop, so the request is a file read one frame later.
    co_await engine::NextFrame();
    // Naming the Result type on the first branch gives both sides of the conditional one type. An
    // empty path becomes an ordinary error, handled with the failed reads.
    engine::Result<engine::io::Bytes> bytes =
        path.empty() ? engine::Result<engine::io::Bytes>(engine::Error("no path"))
                     : engine::io::ReadBytes(path);
    if (!bytes) {
        engine::Log::Error("Read meta file error! {}", bytes.GetError().Message());
        co_return;
    }
    engine::Result<CardMetaInfo> record = CardMetaInfo::Deserialize(*bytes);
    if (record) cardDict[cardName] = std::make_shared<CardMetaInfo>(std::move(record).Value());
    engine::Log::Info("Load file success: {}", path);
    if (record) {
        engine::Log::Info("Meta info is not null");
    } else {
        engine::Log::Info("Meta file is null");
    }
}

}  // namespace QuilletSpace
