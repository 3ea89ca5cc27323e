#pragma once
// The saved progress of vector pictures: one preference entry per picture, keyed by the picture
// number in decimal, holding the JSON text
//   {"_complete":false,"_fillBlockIds":[{"_groupID":0,"_blockID":2},...]}
// with one object per fill in fill order. The writer emits exactly that form (no white space); the
// reader takes any white space and key order and ignores keys it does not name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Data::Perf {

class VantrelPerf {
public:
    struct FillBlock {
        int _groupID = 0;
        int _blockID = 0;
        bool operator==(const FillBlock&) const = default;
    };
    struct FilledInfo {
        bool _complete = false;
        std::vector<FillBlock> _fillBlockIds;
    };

    static VantrelPerf& Instance();

    // Reads the picture's record into _filledInfo and returns it: a new one when there is none,
    // and when the text is not such a record (said in the log), so the picture opens unpainted.
    FilledInfo& getFilledIds(std::string_view svg);
    // Appends one fill to the record last read and writes it whole, durably.
    void saveFilled(std::string_view svg, int groupID, int blockID, bool complete);
    // The fills of the record last read become these (the replay drops those that are not of the
    // picture, so the next save does not write them back).
    void KeepFills(std::vector<FillBlock> fills);

    [[nodiscard]] static std::string Encode(const FilledInfo& info);
    // Nothing for text that is not a JSON object with, where present, a boolean "_complete" and
    // an array "_fillBlockIds"; entries without two integer ids are left out.
    [[nodiscard]] static std::optional<FilledInfo> Decode(std::string_view text);

    FilledInfo _filledInfo;

private:
    VantrelPerf() = default;
    void ResetText();

    // _filledInfo's entries as written, kept so a save appends one entry instead of writing them all.
    std::string m_entriesText;
};

}  // namespace Vantrel::Data::Perf
