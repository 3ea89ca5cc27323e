// The catalogue model: the catalogue's flags, the category lists, the New list and the edits.

#include "CatalogueFixture.h"

namespace datatest {
namespace {

class CatalogueModelTest : public CatalogueTest {
protected:
    // Categories 3 "Animal" (index 2), 7 "Food" (index 1), 9 "Place" (index 3), "New" 1 (index 0).
    void Build(std::vector<CardPtr> cards) {
        // The order matters: the cards come first, then their flags, and the categories last,
        // because the category lists are filled from the cards that may be shown.
        Hub().CardVOListToDict(std::move(cards));
        Hub().CheckCardsConfig();
        Hub().SetCategoryConfig({Category("3", "Animal", "2"), Category("7", "Food", "1"),
                                 Category("9", "Place", "3"), Category("1", "New", "0")});
    }
    // Gives the keys in shown order, so a comparison checks both which categories appear and how
    // they are sorted.
    static std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        for (const CategoryPtr& category : Hub().CurCategoryConfig()) keys.push_back(category->category);
        return keys;
    }
    static CardIdList Ids(const std::string& key) {
        const CardIdListPtr list = Hub().GetCurCategoryCardIds(key);
        return list ? *list : CardIdList{"<none>"};
    }
};

TEST_F(CatalogueModelTest, PicturesAreListedInEveryCategoryTheyName) {
    // Card b names category 3 twice and is therefore listed twice in Animal. Card c names 42,
    // which no category has; that part is skipped and c still lands in Food.
    Build({Card("a", "3,7"), Card("b", "3,3"), Card("c", "7,42")});
    EXPECT_EQ(Ids("Animal"), (CardIdList{"a", "b", "b"}));
    EXPECT_EQ(Ids("Food"), (CardIdList{"a", "c"}));
    // Place got no picture and is not shown; the categories come sorted by index.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"New", "Food", "Animal"}));
    // Position 1 counts the shown categories, New being 0 and Food 1. Both lookups must return the
    // same list object.
    EXPECT_EQ(Hub().GetCurCategoryCardIds(std::size_t{1}), Hub().GetCurCategoryCardIds("Food"));
    EXPECT_EQ(Hub().GetCardVOKey(2), "c");
    // A position past the last card gives an empty string, and an unknown id below gives null.
    EXPECT_EQ(Hub().GetCardVOKey(3), "");
    EXPECT_EQ(Hub().GetCardVO("c")->index, 2);
    EXPECT_EQ(Hub().GetCardVO("zzz"), nullptr);
}

TEST_F(CatalogueModelTest, CategoriesSharingAKeyShareOneListAndARepeatedIdKeepsItsFirst) {
    // The trailing comma in "5," adds no further category, and the empty text of d puts it in
    // none.
    Hub().CardVOListToDict({Card("a", "3,8"), Card("b", "8"), Card("c", "5,"), Card("d", "")});
    Hub().CheckCardsConfig();
    // 8 shares Animal's key; 5 is given twice, and the first by index (Food) takes its pictures.
    Hub().SetCategoryConfig({Category("3", "Animal", "2"), Category("8", "Animal", "4"),
                             Category("5", "Place", "3"), Category("5", "Food", "1")});
    // Card a names 3 and 8, which both lead to Animal, so it appears twice; b follows through 8
    // alone.
    EXPECT_EQ(Ids("Animal"), (CardIdList{"a", "a", "b"}));
    EXPECT_EQ(Ids("Food"), (CardIdList{"c"}));
    // Place lost id 5 to Food, whose index 1 sorts before 3, and so it has no list at all.
    EXPECT_EQ(Ids("Place"), (CardIdList{"<none>"}));
}

TEST_F(CatalogueModelTest, HiddenPicturesStayOutOfTheLists) {
    // Four cards each have one reason to be hidden: the validity flag, a release after the fixed
    // clock, no date, and a shield while the player is a rookie.
    CardPtr withdrawn = Card("withdrawn", "3");
    withdrawn->isValid = "0";
    CardPtr unreleased = Card("unreleased", "3", "01-05-27:08");
    CardPtr undated = Card("undated", "3", "");
    CardPtr shielded = Card("shielded", "3");
    shielded->isShield = "1";
    // Set before Build, because the flags are worked out there.
    activities.rookie = true;
    Build({withdrawn, unreleased, undated, shielded, Card("open", "3")});
    EXPECT_FALSE(withdrawn->isShow);
    EXPECT_FALSE(unreleased->isShow);
    EXPECT_FALSE(undated->isShow);
    // The New list rebuilds isShow, and a rookie still does not see the shielded picture.
    EXPECT_FALSE(shielded->isShow);
    EXPECT_EQ(Ids("Animal"), (CardIdList{"open"}));
    EXPECT_EQ(Ids("New"), (CardIdList{"open"}));

    activities.rookie = false;
    // Rebuilding the New list alone is enough to apply the changed rookie state. Both cards have
    // the same date, so they keep the order in which they were given.
    Hub().InitNewPictureList();
    EXPECT_TRUE(shielded->isShow);
    EXPECT_EQ(Ids("New"), (CardIdList{"shielded", "open"}));
}

// Five of the eight cards stay out of New, each for one property: purchase type "6", a theme,
// category "-1", a gid, or being an activity card. All five are already released, so the date is
// not what excludes them.
TEST_F(CatalogueModelTest, NewListIsNewestFirstWithTodaysFreePicturesInFront) {
    CardPtr older = Card("older", "3", "12-01-26:08");
    CardPtr newest = Card("newest", "3", "12-27-26:08");
    CardPtr freeToday = Card("freeToday", "7", "12-28-26:06");
    freeToday->isFree = "1";
    CardPtr reward = Card("reward", "3", "12-20-26:08");
    reward->purchaseType = "6";
    CardPtr themed = Card("themed", "3", "12-20-26:08");
    themed->theme = "101";
    CardPtr outOfNew = Card("outOfNew", "-1", "12-21-26:08");
    CardPtr grouped = Card("grouped", "3", "12-22-26:08");
    grouped->gid = "g1";
    CardPtr activity = Card("activity", "3", "12-23-26:08");
    activities.activityCards = {"activity"};
    Build({older, newest, freeToday, reward, themed, outOfNew, grouped, activity});

    EXPECT_EQ(Ids("New"), (CardIdList{"freeToday", "newest", "older"}));
    // The card is free and released on the day of the fixed clock, 12-28-26, which sets this flag.
    EXPECT_TRUE(freeToday->isRestriction);
    // One day before the clock still counts as new; 27 days before, as for the older card, does
    // not.
    EXPECT_TRUE(newest->isNew);
    EXPECT_FALSE(older->isNew);
    EXPECT_EQ(newest->index, 1);
    EXPECT_EQ(Keys().front(), "New");
}

TEST_F(CatalogueModelTest, NoNewPictureMeansNoNewCategory) {
    // The only card is released after the fixed clock, so Animal stays empty as well and no
    // category is shown.
    Build({Card("later", "3", "02-01-27:00")});
    EXPECT_EQ(Hub().GetCurCategoryCardIds("New"), nullptr);
    EXPECT_TRUE(Keys().empty());
}

TEST_F(CatalogueModelTest, CategoryEditsAddInsertAndRemove) {
    Build({Card("a", "3"), Card("b", "3,7")});
    // A category without pictures comes back by key, not by id (only shown ones are searched).
    Hub().AddCardCategoryByID("9", std::make_shared<CardIdList>(CardIdList{"a"}));
    // The add by id had no effect, as Place has no picture and is not among the shown categories.
    EXPECT_EQ(Hub().GetCurCategoryCardIds("Place"), nullptr);
    auto handed = std::make_shared<CardIdList>(CardIdList{"b", "a"});
    Hub().AddCardCategory("Place", handed);
    EXPECT_EQ(Hub().GetCurCategoryCardIds("Place"), handed);  // the very list handed in
    EXPECT_EQ(Keys(), (std::vector<std::string>{"New", "Food", "Animal", "Place"}));

    // The comparison is three-way, as string compare gives it: negative, zero or positive.
    Hub().AddCardCategory("Place", std::make_shared<CardIdList>(CardIdList{"a", "c"}),
                          [](const std::string& x, const std::string& y) { return x.compare(y); });
    // Joining b, a with a, c keeps a single a and sorts the result. The id c belongs to no loaded
    // card, so ids are not checked against the catalogue here.
    EXPECT_EQ(Ids("Place"), (CardIdList{"a", "b", "c"}));

    // The id is already in the list, so it moves from the end to the front instead of appearing
    // twice.
    Hub().InsertCardToCategory("Place", "c", 0);
    EXPECT_EQ(Ids("Place"), (CardIdList{"c", "a", "b"}));
    // Featured is no configured category, yet a list is made for it, and position 5 in the empty
    // list falls back to the end. The last check shows that it does not join the shown categories.
    Hub().InsertCardToCategory("Featured", "a", 5);
    EXPECT_EQ(Ids("Featured"), (CardIdList{"a"}));

    // Removing the last id drops the list and the shown category.
    Hub().RemoveCardCategoryByID("7", {"b"});
    EXPECT_EQ(Hub().GetCurCategoryCardIds("Food"), nullptr);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"New", "Animal", "Place"}));
}

TEST_F(CatalogueModelTest, RemoveAllRemovesFromEveryShownCategory) {
    Build({Card("a", "7"), Card("b", "3"), Card("c", "3")});
    Hub().AddCardCategory("Animal", std::make_shared<CardIdList>(CardIdList{"a"}));
    Hub().RemoveAllCardCategory({"a"});
    // Card a was Food's only picture, so the category loses its list, while Animal and New just
    // get shorter.
    EXPECT_EQ(Hub().GetCurCategoryCardIds("Food"), nullptr);
    EXPECT_EQ(Ids("Animal"), (CardIdList{"b", "c"}));
    EXPECT_EQ(Ids("New"), (CardIdList{"b", "c"}));

    // An id held twice loses its first occurrence only.
    Hub().AddCardCategory("Place", std::make_shared<CardIdList>(CardIdList{"b", "c", "b"}));
    // From b, c, b the first b goes, which leaves c, b.
    Hub().RemoveCardCategory("Place", {"b"});
    EXPECT_EQ(Ids("Place"), (CardIdList{"c", "b"}));
}

TEST_F(CatalogueModelTest, ShieldedThemesAreLockedForRookiesOnly) {
    Hub().ThemeConfig = {{{"id", "101"}, {"isShield", "0"}}, {{"id", "102"}, {"isShield", "1"}}};
    // The first call runs for a player who is no rookie and must lock nothing, though 102 is
    // shielded. The second asks for the rookie state again and locks 102 but not 101.
    Hub().CheckThemeConfig();
    EXPECT_TRUE(activities.lockedThemes.empty());
    activities.rookie = true;
    Hub().CheckThemeConfig();
    EXPECT_EQ(activities.lockedThemes, (std::vector<std::string>{"102"}));
}

TEST_F(CatalogueModelTest, TextureRegistryUpdateSavesTheLocalFile) {
    Hub().UpdateTextureAsset({{"id", "bg1"}, {"version", "1"}});
    // The same id replaces the earlier row, so the registry holds one entry with version 2.
    Hub().UpdateTextureAsset({{"id", "bg1"}, {"version", "2"}});
    ASSERT_NE(Hub().GetTextureAssetV0("bg1"), nullptr);
    EXPECT_EQ((*Hub().GetTextureAssetV0("bg1"))["version"], "2");
    EXPECT_EQ(Hub().TextureAssetVODictToList().size(), 1u);
    // The update writes the live file directly, with no staging step. The text can be compared
    // exactly because the JSON library writes object keys in sorted order.
    EXPECT_EQ(Read(Live(CardSaveManager::TextureAssetName)),
              R"({"textureAssetConfig":[{"id":"bg1","version":"2"}]})");
}

}  // namespace
}  // namespace datatest
