/*
 * Finds the text for a numbered id in the device's language and puts it on text widgets. The first
 * lookup builds the table model, which tries the cached download, falls back to the built-in
 * resource, and then indexes the records by id. GetStringById picks the record, then the
 * language's column, then English if that column is empty. The manager keeps the model until
 * ResetModel drops it, and references or record pointers taken from the model end with it.
 */
#include "ui/LocalLanguageManager.h"

#include "ui/ObjectAssetDataManager.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/Io.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Ui.h"

namespace LocalModels::Model {

// The folder constant already ends in a slash and no extension is added: "Language_languagetable"
// becomes "Base/ExcelData/Language_languagetable".
std::string Language_languagetableModel::GetDbFileName(std::string_view name) {
    return std::string(kBuiltInFolder) + std::string(name);
}

// Only a cached table that reads without damage returns early. No registry, no known path, a
// missing file, a failed read or a damaged table all fall through to the built-in copy.
Language_languagetableModel::Language_languagetableModel() {
    const ObjectAssetDataManager* registry = ObjectAssetDataManager::Instance();
    const auto cachePath =
        registry ? registry->GetObjectAssetPath(ObjectAssetDataManager::kLanguageId) : std::nullopt;
    if (cachePath && engine::io::IsFile(*cachePath)) {
        auto bytes = engine::io::ReadBytes(*cachePath);
        if (bytes) {
            engine::Log::Info("[LocalModel ]  languageBytes size  = {}", bytes.Value().size());
            LanguageTableRead read = ReadLanguageTable(bytes.Value());
            if (read.status) {
                m_beans = std::move(read.beans);
                m_fromCache = true;
                // The index must be built after the records are in place, as it stores their
                // positions.
                ArrangeElements();
                return;
            }
            // A damaged download is never half used: the built-in table answers instead.
            engine::Log::Error("[LocalModel ] cached table {}: {}; the built-in table is used",
                               cachePath->string(), read.status.GetError().Message());
        } else {
            engine::Log::Error("[LocalModel ] {}", bytes.GetError().Message());
        }
    }
    const std::string builtIn = GetDbFileName(Bean::Language_languagetable::data_file);
    const auto bytes = engine::Resources::LoadBytes(builtIn);
    // Leaves an empty model with no log line here; each later lookup then finds no record.
    if (!bytes) return;
    LanguageTableRead read = ReadLanguageTable(*bytes);
    // There is nothing further to fall back to, so unlike the cached copy a damaged built-in table
    // is logged and the records before the damage are still used.
    if (!read.status) engine::Log::Error("[LocalModel ] {}: {}", builtIn, read.status.GetError().Message());
    m_beans = std::move(read.beans);
    ArrangeElements();
}

Language_languagetableModel::Language_languagetableModel(std::vector<Bean::Language_languagetable> beans)
    : m_beans(std::move(beans)) {
    ArrangeElements();
}

// Maps each id to a position in m_beans, so it has to run again whenever that vector changes. For
// records with ids 7, 9, 7 the map holds 7 at 2 and 9 at 1; the first record stays in m_beans but
// is not found by id.
void Language_languagetableModel::ArrangeElements() {
    m_beansMap.clear();
    for (std::size_t i = 0; i < m_beans.size(); ++i) m_beansMap[m_beans[i].id] = i;  // a later id wins
}

// The pointer refers into m_beans and is valid only as long as this model; null means the id is
// unknown.
const Bean::Language_languagetable* Language_languagetableModel::GetElementById(int id) const {
    const auto it = m_beansMap.find(id);
    return it == m_beansMap.end() ? nullptr : &m_beans[it->second];
}

}  // namespace LocalModels::Model

using engine::SystemLanguage;
using LocalModels::LanguageColumn;

// Null both when no text table service is found and when the one found is a different
// implementation.
LocalLanguageManager* LocalLanguageManager::Instance() {
    return dynamic_cast<LocalLanguageManager*>(engine::FindService<TextTable>());
}

const LocalModels::Model::Language_languagetableModel&
LocalLanguageManager::GetLanguage_languagetableModelInstance() {
    // Loaded on first use and then kept, even if it came out empty, so files are read again only
    // after ResetModel.
    if (!m_model) m_model = std::make_unique<LocalModels::Model::Language_languagetableModel>();
    return *m_model;
}

// Picks the column for lookups only. The names from GetCurrentLanguage follow other groupings:
// Italian has its own name there but reads the English column here, while Traditional Chinese has
// its own column here but shares the Simplified name there.
LanguageColumn LocalLanguageManager::ColumnOf(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Arabic:
            return LanguageColumn::arabic;
        case SystemLanguage::ChineseSimplified:
            return LanguageColumn::chinesesimplified;
        case SystemLanguage::ChineseTraditional:
            return LanguageColumn::chinesetraditional;
        case SystemLanguage::French:
            return LanguageColumn::french;
        case SystemLanguage::German:
            return LanguageColumn::german;
        case SystemLanguage::Japanese:
            return LanguageColumn::japanese;
        case SystemLanguage::Korean:
            return LanguageColumn::korean;
        case SystemLanguage::Portuguese:
            return LanguageColumn::portuguese;
        case SystemLanguage::Russian:
            return LanguageColumn::russian;
        case SystemLanguage::Spanish:
            return LanguageColumn::spanish;
        default:
            return LanguageColumn::english;  // Italian and Dutch included
    }
}

std::string LocalLanguageManager::GetStringById(int id) {
    // -1 is the default id of LocaliztionText, meaning that no text was assigned, so it gives an
    // empty string without the error logged for an unknown id.
    if (id == -1) return {};
    const auto* record = GetLanguage_languagetableModelInstance().GetElementById(id);
    if (!record) {
        engine::Log::Error("GetElementById null:{}", id);
        return {};
    }
    const std::string& text = record->Text(ColumnOf(GetSysLanguage()));
    // A text not translated yet reads in English rather than as nothing.
    return text.empty() ? record->Text(LanguageColumn::english) : text;
}

// Asks the device on each call and stores nothing, so lookups follow whatever language it reports
// at that moment.
SystemLanguage LocalLanguageManager::GetSysLanguage() { return engine::Device::Language(); }

// Both Chinese scripts share one name here; callers that must tell them apart need
// GetCurrentLanguageAbbreviation or ColumnOf.
std::string LocalLanguageManager::GetCurrentLanguage() {
    switch (GetSysLanguage()) {
        case SystemLanguage::Arabic:
            return "arabic";
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            return "chinesesimplified";
        case SystemLanguage::Dutch:
            return "dutch";
        case SystemLanguage::French:
            return "french";
        case SystemLanguage::German:
            return "german";
        case SystemLanguage::Italian:
            return "italian";
        case SystemLanguage::Japanese:
            return "japanese";
        case SystemLanguage::Korean:
            return "korean";
        case SystemLanguage::Portuguese:
            return "portuguese";
        case SystemLanguage::Russian:
            return "russian";
        case SystemLanguage::Spanish:
            return "spanish";
        default:
            return "english";
    }
}

// Unlike GetCurrentLanguage this separates the two Chinese scripts, as "zh_cn" and "zh_tw".
// Languages without a case report "en".
std::string LocalLanguageManager::GetCurrentLanguageAbbreviation() {
    switch (GetSysLanguage()) {
        case SystemLanguage::Arabic:
            return "ar";
        case SystemLanguage::ChineseSimplified:
            return "zh_cn";
        case SystemLanguage::ChineseTraditional:
            return "zh_tw";
        case SystemLanguage::Dutch:
            return "nl";
        case SystemLanguage::French:
            return "fr";
        case SystemLanguage::German:
            return "de";
        case SystemLanguage::Italian:
            return "it";
        case SystemLanguage::Japanese:
            return "ja";
        case SystemLanguage::Korean:
            return "ko";
        case SystemLanguage::Portuguese:
            return "pt";
        case SystemLanguage::Russian:
            return "ru";
        case SystemLanguage::Spanish:
            return "es";
        default:
            return "en";
    }
}

// Writes the text once. A later change of id or language does not reach the widget by itself, and
// an object without a text widget is skipped.
void LocaliztionText::Start() {
    engine::Object* object = GetObject();
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    if (text) text->SetText(TextTable::Get().GetStringById(id));
}

void RegisterLocalisationTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<LocaliztionText>("LocaliztionText").Field("id", &LocaliztionText::id);
    // LocaliztionRichText inherits id and Start, but it is a type of its own and needs its own
    // entry under its own name.
    types.Register<LocaliztionRichText>("LocaliztionRichText").Field("id", &LocaliztionRichText::id);
}
