#pragma once
// The region tool's store of region metadata records: a table by picture name, loaded from and
// saved to "<name>.color" files (the working copy under the application data, the final one
// shipped with the app).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "imaging/tools/CardMetaInfo.h"

#include <map>
#include <memory>
#include <string>

namespace QuilletSpace {

class CardMetaManager : public engine::Component {
public:
    using Record = std::shared_ptr<CardMetaInfo>;

    std::map<std::string, Record> cardDict;

    // The live instance; else one found in the current world; else a new object
    // "CardMetaManager" carrying one (a detached one when no world runs).
    static CardMetaManager& Instance();
    static void ResetInstance();

    void Awake() override;

    [[nodiscard]] Record GetTempMetaInfoOfCard(const std::string& cardName);
    [[nodiscard]] Record GetTempMetaInfoOfCardInEditor(const std::string& cardName);
    [[nodiscard]] Record GetFinialMetaInfoOfCard(const std::string& cardName);
    [[nodiscard]] Record GetCardMetaInfoFormDic(const std::string& cardName) const;
    [[nodiscard]] Record LoadMetaInfoForCard(const std::string& cardName, const std::string& path);
    void SaveTempMetaInfo(const CardMetaInfo& record);
    void SaveFinialMetaInfo(const CardMetaInfo& record);
    // False when the path is refused or the write fails (logged either way).
    bool SaveMetaInfoToFile(const CardMetaInfo& record, const std::string& path);
    // The table's record, or none while a background read of the final file is started.
    [[nodiscard]] Record GetFinialMetaInfoOfCardByRequest(const std::string& cardName);
    [[nodiscard]] engine::Task<> LoadMetaInfoForCardByRequest(std::string cardName, std::string path);

private:
    static inline engine::Handle<CardMetaManager> s_instance;
    static inline std::unique_ptr<CardMetaManager> s_detached;
};

}  // namespace QuilletSpace
