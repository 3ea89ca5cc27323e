// The picture and category records: derived properties and the JSON forms.

#include "data/CardSaveManager.h"

#include "core/CardVO.h"
#include "core/NextPicVO.h"

#include "engine/core/ProcessState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

CardVO Full() {
    CardVO card;
    card.uid = "1042";
    card.id = "rose";
    card.categoryId = "7,9";
    card.categoryGroup = "7";
    card.purchaseType = "5";
    card.purchaseCount = "2";
    card.releaseDate = "03-05-19:08";
    card.isValid = "1";
    card.fillType = "2";
    card.top = "1";
    card.sort = "12";
    card.shape = "2";
    card.theme = "101";
    card.minVersion = "3.1";
    card.gid = "g7";
    card.tag = "2";
    card.storeItemId = "s1";
    card.isFree = "1";
    card.isColoring = "1";
    card.tokenCount = "30";
    card.index = 17;
    card.isNew = true;
    card.isShow = true;
    card.effects = "snow \"light\"\n";
    card.inGameVar = "5|0.5,1";
    card.isRestriction = true;
    card.isShield = "1";
    card.isDaily = true;
    card.recDate = "02-01-19:00";
    card.isRecommended = true;
    return card;
}

TEST(CardRecordTest, DerivedPropertiesReadTheirTextsWithTheirDefaults) {
    CardVO card;
    EXPECT_FALSE(card.IsResCard());
    EXPECT_EQ(card.imageFillType(), ImageFillType::Normal_Gradient);
    EXPECT_EQ(card.shapeType(), ShapeType::Shape_Square);
    EXPECT_EQ(card.CardPurchaseType(), PURCHASETYPE::FREE);
    EXPECT_EQ(card.cardShape(), CardShape::Square);
    EXPECT_EQ(card.cardTag(), CardTag::None);
    EXPECT_EQ(card.TokenCount(), -1);
    EXPECT_FALSE(card.IsColoring());
    EXPECT_FALSE(card.IsAdReward());  // no purchaseCount, whatever the video count
    EXPECT_FALSE(card.checkValidation());

    card.shape = "0";
    EXPECT_EQ(card.cardShape(), CardShape::Square);
    EXPECT_EQ(static_cast<int>(card.shapeType()), 0);

    card.isColoring = "2";
    EXPECT_FALSE(card.IsColoring());
    card.isColoring = "1";
    EXPECT_TRUE(card.IsColoring());

    card.purchaseType = "4";
    EXPECT_TRUE(card.IsAdCard());
    card.theme = "12";
    EXPECT_FALSE(card.IsAdCard());
    EXPECT_TRUE(card.IsThemeCard());

    card.purchaseType = "6";
    EXPECT_TRUE(card.isAcheRewardCard());
    card.purchaseType = "x7";  // not a number: the default kind
    EXPECT_EQ(card.CardPurchaseType(), PURCHASETYPE::FREE);
}

TEST(CardRecordTest, CategoriesCompareByTheIntegerOfTheirIndex) {
    const CategoryVO three{"1", "A", "3", "-1"};
    const CategoryVO paddedThree{"2", "B", "03", "-1"};
    const CategoryVO ten{"3", "C", "10", "-1"};
    EXPECT_EQ(three.CompareTo(paddedThree), 0);
    EXPECT_EQ(three.CompareTo(ten), -1);
    EXPECT_EQ(ten.CompareTo(three), 1);
}

TEST(CardRecordTest, JsonRoundTripKeepsEveryFieldAndIgnoresTheWrittenProperties) {
    engine::ResetProcessState();
    const CardVO card = Full();
    const nlohmann::json written = card;
    EXPECT_EQ(written["CardPurchaseType"], 5);
    EXPECT_EQ(written["cardShape"], 2);
    EXPECT_EQ(written["IsResCard"], true);
    EXPECT_FALSE(written.contains("TokenCount"));
    EXPECT_FALSE(written.contains("IsColoring"));
    EXPECT_EQ(written.get<CardVO>(), card);

    // Empty texts are written as null and read back empty.
    const nlohmann::json empty = CardVO{};
    EXPECT_TRUE(empty["uid"].is_null());
    EXPECT_EQ(empty.get<CardVO>(), CardVO{});

    // The fast writer and reader of the cache file agree with the JSON form.
    const std::vector<CardPtr> list{std::make_shared<CardVO>(card), std::make_shared<CardVO>()};
    list[1]->id = "apple";
    const std::string text = CardSaveManager::CardListToJson(list);
    EXPECT_EQ(nlohmann::json::parse(text)["cardsConfig"][0], written);
    auto read = CardSaveManager::CardListFromJson(text);
    ASSERT_TRUE(read) << read.GetError().Message();
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ(*(*read)[0], card);
    EXPECT_EQ((*read)[1]->id, "apple");
}

TEST(CardRecordTest, ReadingTakesNumbersAsTextsAndLeavesMissingMembersAtTheirDefaults) {
    const auto card =
        nlohmann::json::parse(R"({"id":"fries","uid":1005,"isShow":true,"extra":[1,2]})").get<CardVO>();
    EXPECT_EQ(card.uid, "1005");
    EXPECT_TRUE(card.isShow);
    EXPECT_EQ(card.index, 0);
    EXPECT_TRUE(card.categoryId.empty());

    const auto row = nlohmann::json::parse(R"({"id":"1_1","cardId":"apple","other":1})").get<NextPicVO>();
    EXPECT_EQ(row, (NextPicVO{"1_1", "", "", "apple"}));
}

TEST(CardRecordTest, BadPictureRowsAreSkippedAndTheRestKept) {
    engine::ResetProcessState();
    const std::string text = R"({"cardsConfig":[
        {"id":"a","index":"seven"},
        {"index":3},
        {"id":"b","releaseDate":"yesterday"},
        {"id":"c","categoryId":{"nested":true}},
        42,
        {"id":"d","releaseDate":"12-24-26:09","index":4,"unknown":{"x":[1]}}
    ]})";
    auto read = CardSaveManager::CardListFromJson(text);
    ASSERT_TRUE(read) << read.GetError().Message();
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ((*read)[0]->id, "d");
    EXPECT_EQ((*read)[0]->index, 4);

    EXPECT_FALSE(CardSaveManager::CardListFromJson(R"({"other":[]})"));
}

TEST(CardRecordTest, PictureListReaderDecodesJsonAsTheDocumentParserDoes) {
    engine::ResetProcessState();
    const std::string text =
        R"({"version":{"a":[1,2.5e3,null,true]},"cardsConfig":[{"id":"caf\u00e9\ud83c\udf3b","effects":"a\/b\tc","index":-3}]})";
    auto read = CardSaveManager::CardListFromJson(text);
    ASSERT_TRUE(read) << read.GetError().Message();
    ASSERT_EQ(read->size(), 1u);
    const nlohmann::json document = nlohmann::json::parse(text);
    EXPECT_EQ((*read)[0]->id, document["cardsConfig"][0]["id"].get<std::string>());
    EXPECT_EQ((*read)[0]->effects, "a/b\tc");
    EXPECT_EQ((*read)[0]->index, -3);

    // Numbers in text members read as the document form writes them.
    const std::string numbers =
        R"({"cardsConfig":[{"id":"n","uid":2.5e3,"gid":-7,"tag":18446744073709551615,"sort":0.1,)"
        R"("shape":92233.72036854775807,"top":-0.0}]})";
    auto numbered = CardSaveManager::CardListFromJson(numbers);
    ASSERT_TRUE(numbered && numbered->size() == 1u);
    EXPECT_EQ(*(*numbered)[0], nlohmann::json::parse(numbers)["cardsConfig"][0].get<CardVO>());

    // Keys out of the written order, or escaped, name the same members.
    const std::string keys =
        R"({"cardsConfig":[{"index":2,"\u0075id":"u","IsResCard":true,"i\u0064":"esc","sort":"9"}]})";
    auto keyed = CardSaveManager::CardListFromJson(keys);
    ASSERT_TRUE(keyed && keyed->size() == 1u);
    EXPECT_EQ(*(*keyed)[0], nlohmann::json::parse(keys)["cardsConfig"][0].get<CardVO>());
    EXPECT_EQ((*keyed)[0]->id, "esc");

    const std::string deep =
        R"({"x":)" + std::string(600, '[') + std::string(600, ']') + R"(,"cardsConfig":[]})";
    const char* broken[] = {R"({"cardsConfig":[{"id":"a"})", R"({"cardsConfig":[]} trailing)",
                            R"({"cardsConfig":[{"id":"a\x"}]})", R"({"cardsConfig":[{"id":"\ud800"}]})",
                            R"({"cardsConfig":[{"id":"\udc00"}]})", R"({"cardsConfig":[{"index":01}]})",
                            "{\"cardsConfig\":[{\"id\":\"a\nb\"}]}", deep.c_str(),
                            // Bad text in what nothing maps: an unknown member, a skipped row, a key.
                            R"({"cardsConfig":[{"id":"a","x":tru}]})", R"({"cardsConfig":[{"id":"a"},nul]})",
                            R"({"cardsConfig":[{"id":"a","\q":1}]})", R"({"cardsConfig":[{"id":"a"}]}{})"};
    for (const char* bad : broken) EXPECT_FALSE(CardSaveManager::CardListFromJson(bad)) << bad;
}

}  // namespace
