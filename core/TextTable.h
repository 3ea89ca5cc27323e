#pragma once
// The localised text table: LocalLanguageManager.GetStringById.
// ui's LocalLanguageManager answers it in the game; the stand-in serves folders tested without ui.

#include <string>

// answered by ui/: TextTable
class TextTable {
public:
    virtual ~TextTable() = default;
    [[nodiscard]] virtual std::string GetStringById(int textId) = 0;
    // The column name of the current language (LocalLanguageManager.GetCurrentLanguage), sent
    // with the all-data request; the stand-in has only the base language.
    [[nodiscard]] virtual std::string GetCurrentLanguage() { return "English"; }

    // The running localisation manager's, or the stand-in.
    [[nodiscard]] static TextTable& Get();
};

// The id in decimal: no text table is loaded yet.
class StandInTextTable final : public TextTable {
public:
    [[nodiscard]] std::string GetStringById(int textId) override { return std::to_string(textId); }
};
