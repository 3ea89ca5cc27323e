#pragma once
// Text lookup: every text the player reads is a numbered row of the binary language table, in the
// column of the device's language. The table is the downloaded copy in the cache when the
// object-asset registry knows one and it reads cleanly, else the copy built into the game.

#include "ui/LanguageTable.h"

#include "core/TextTable.h"

#include "engine/core/Component.h"
#include "engine/device/Device.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace LocalModels::Model {

// A loaded language table.
class Language_languagetableModel {
public:
    static constexpr std::string_view kBuiltInFolder = "Base/ExcelData/";
    // The built-in resource path of a table.
    [[nodiscard]] static std::string GetDbFileName(std::string_view name);

    // Loads the cached file when it reads cleanly, else the built-in table.
    Language_languagetableModel();
    // From bytes, as read from a file (tests and the fuzz target).
    explicit Language_languagetableModel(std::vector<Bean::Language_languagetable> beans);

    [[nodiscard]] const Bean::Language_languagetable* GetElementById(int id) const;
    [[nodiscard]] const std::vector<Bean::Language_languagetable>& GetAllElements() const { return m_beans; }
    // Whether the records came from the cached download.
    [[nodiscard]] bool FromCache() const { return m_fromCache; }

private:
    void ArrangeElements();
    std::vector<Bean::Language_languagetable> m_beans;
    std::map<int, std::size_t> m_beansMap;
    bool m_fromCache = false;
};

}  // namespace LocalModels::Model

class LocalLanguageManager final : public TextTable {
public:
    // The running manager (the service owner's), or null.
    [[nodiscard]] static LocalLanguageManager* Instance();

    [[nodiscard]] std::string GetStringById(int id) override;
    [[nodiscard]] static engine::SystemLanguage GetSysLanguage();
    [[nodiscard]] std::string GetCurrentLanguage() override;
    [[nodiscard]] static std::string GetCurrentLanguageAbbreviation();
    // The column a language reads (Italian and Dutch read English).
    [[nodiscard]] static LocalModels::LanguageColumn ColumnOf(engine::SystemLanguage language);

    // Drops the loaded table; the next lookup reads the file again.
    void ResetModel() { m_model.reset(); }
    [[nodiscard]] const LocalModels::Model::Language_languagetableModel&
    GetLanguage_languagetableModelInstance();
    [[nodiscard]] bool IsLoaded() const { return m_model != nullptr; }

private:
    std::unique_ptr<LocalModels::Model::Language_languagetableModel> m_model;
};

// Puts a fixed text id onto the text widget of its object when it starts.
class LocaliztionText : public engine::Component {
public:
    int id = -1;

protected:
    void Start() override;
};

// The same for the rich text on its object (the toolkit's one text widget renders both).
class LocaliztionRichText final : public LocaliztionText {};

void RegisterLocalisationTypes();
