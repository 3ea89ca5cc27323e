#pragma once
// One achievement: its server row (FruitionV0, 21 text fields) and the object around it
// (FruitionData). Game achievements ("largeType" "1") are staged goals in groups; every other row is
// a theme achievement that counts the completed pictures of one theme. Progress, completion dates
// and claimed rewards live in the player record and are read again on every query; the row's
// numbers are parsed once, when the object is made.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// The fields as the server names them, all text, in the server's order.
struct FruitionV0 {
    std::string id;
    std::string largeType;
    std::string ord;
    std::string preId;
    std::string afterId;
    std::string groupId;
    std::string subId;
    std::string isValid;
    std::string type;
    std::string value1;
    std::string tgNumber;
    std::string name;
    std::string describe;
    std::string madelType;
    std::string madelIcon;
    std::string backGround;
    std::string timeStart;
    std::string timeEnd;
    std::string madelIconRemote;
    std::string rewardType;
    std::string rewardVar;

    // A row by field name; a missing field is empty, a number or flag is its JSON text.
    [[nodiscard]] static FruitionV0 FromJson(const nlohmann::json& row);
    bool operator==(const FruitionV0&) const = default;
};

enum class FruitionRewardType : std::int32_t { None = 0, Picture = 1, Tip = 2, TokenMoney = 3 };
enum class FruitionLargeType : std::int32_t { GameFruition = 0, ThemeFruition = 1 };
enum class FruitionState : std::int32_t { InProgress = 0, Completed = 1 };
enum class FruitionPopupType : std::int32_t { Auto = 0, Clicked = 1 };

class FruitionData {
public:
    explicit FruitionData(FruitionV0 row);

    FruitionV0 fruitionV0;
    // The progress at the model's build; the theme cells animate from what they showed last.
    float preProgress = 0.0f;
    bool isStateChanged = false;
    FruitionLargeType flType = FruitionLargeType::GameFruition;
    FruitionPopupType popupType = FruitionPopupType::Auto;
    // The group's game cell plays its stage change when the game tab is shown.
    bool isUpdateSecond = false;

    [[nodiscard]] int id() const { return m_id; }
    [[nodiscard]] const std::string& idText() const { return fruitionV0.id; }
    [[nodiscard]] FruitionRewardType rewardType() const {
        return static_cast<FruitionRewardType>(m_rewardType);
    }
    [[nodiscard]] int groupID() const { return m_groupId; }
    [[nodiscard]] int subID() const { return m_subId; }
    // value1 for rows of type "5", else tgNumber.
    [[nodiscard]] int tgNumber() const { return m_tgNumber; }
    [[nodiscard]] int ord() const { return m_ord; }
    // The stage chain, -1 for none (the model sets it at its build).
    [[nodiscard]] int preID() const { return m_preId; }
    [[nodiscard]] int afterID() const { return m_afterId; }
    // 1 for theme achievements; the stages of the group for game achievements.
    [[nodiscard]] int groupCount() const { return m_groupCount; }
    [[nodiscard]] bool IsGame() const { return flType == FruitionLargeType::GameFruition; }

    // The player record's progress count (0 when absent).
    [[nodiscard]] int currentCompletedNumber() const;
    void SetCurrentCompletedNumber(int count) const;
    // Count over target; a target of 0 or less is reached from the start.
    [[nodiscard]] float progress() const;
    [[nodiscard]] bool IsReached() const { return progress() >= 1.0f; }
    [[nodiscard]] FruitionState fruitionState() const;
    // The player's 0-based rank among all players (preference "FruitionRank_<id>", 0 when unknown).
    [[nodiscard]] int rank() const;
    void SetRank(int rank) const;
    // The text of the name id; a game stage's name takes its stage number as {0}.
    [[nodiscard]] std::string name() const;
    // The text of the describe id with the values for {0}, {1}.
    [[nodiscard]] std::string DescribeWith(std::initializer_list<std::string_view> values) const;
    // The usual form: the target as {0}.
    [[nodiscard]] std::string DescribeTarget() const;
    // A game stage's form in its cell and popup: a type "5" row shows value1 as {0} and its tgNumber
    // text as {1}; every other row the target as {0}.
    [[nodiscard]] std::string DescribeStage() const;
    [[nodiscard]] std::string DateTimeCompleted() const;
    [[nodiscard]] bool isGetReward() const;
    void SetIsGetReward(bool claimed) const;
    void SaveCompletedTime() const;
    void SaveFruitionOrder(int order) const;
    [[nodiscard]] int GetFruitionOrder() const;
    void SetFruitionChangeState(int state) const;
    [[nodiscard]] int GetFruitionChangeState() const;

private:
    friend class FruitionDataManager;
    int m_id = 0;
    int m_ord = 0;
    int m_groupId = -1;
    int m_subId = -1;
    int m_tgNumber = 0;
    int m_rewardType = 0;
    int m_preId = -1;
    int m_afterId = -1;
    int m_groupCount = 1;
};

using FruitionDataPtr = std::shared_ptr<FruitionData>;
