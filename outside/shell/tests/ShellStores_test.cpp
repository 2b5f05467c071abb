#include "outside/shell/ShellStores.h"

#include <gtest/gtest.h>

namespace
{

using outside::KeyStore;

TEST(ShellKeyStore, KeysStayInsideTheStorageFolder)
{
    struct Case
    {
        const char* key;
        bool valid;
    };
    const Case cases[] = {{"state.save", true}, {"A-b_9.x", true}, {"..", false},  {".", false},
                          {"", false},          {"../x", false},   {"a/b", false}, {"a\\b", false},
                          {"é", false},         {"a b", false}};
    for (const Case& c : cases)
        EXPECT_EQ(KeyStore::IsValidKey(c.key), c.valid) << c.key;
}

TEST(ShellCatalogue, ReadsProductsAndNamesTheBadLine)
{
    std::vector<outside::Product> products;
    std::string error;
    ASSERT_TRUE(outside::ReadCatalogue("# id | type | price | title | description\n\n"
                                       "gems | inapp | 4.99 $ | 100 Gems | A bag\n"
                                       "vip|subs|1,99 €|VIP|Monthly\n"
                                       "energy | inapp | 0.99 $ | 60 Energy | A barrel | 60\n",
                                       products, error));
    ASSERT_EQ(products.size(), 3u);
    EXPECT_EQ(products[0].price, "4.99 $");
    EXPECT_EQ(products[0].amount, 0);
    EXPECT_EQ(products[2].amount, 60);
    EXPECT_EQ(products[1].type, "subs");
    EXPECT_EQ(products[1].description, "Monthly");

    const std::pair<const char*, const char*> bad[] = {
        {"gems | inapp | 4.99 $ | 100 Gems\n", "line 1"},
        {"ok | inapp | 1 | t | d\n | inapp | 1 | t | d\n", "line 2: empty product id"},
        {"gems | consumable | 1 | t | d\n", "neither inapp nor subs"},
        {"gems | inapp | 1 | t | d\ngems | inapp | 2 | t | d\n", "listed twice"},
        {"gems | inapp | 1 | t | d | -5\n", "amount \"-5\""},
        {"gems | inapp | 1 | t | d | 1000000001\n", "amount"},
        {"gems | inapp | 1 | t | d | | x\n", "line 1"},
        {"gems | inapp | 1 | t | d | 5 | 6\n", "line 1"},
    };
    for (const auto& [text, why] : bad)
    {
        products = {{"keep", "inapp", "1", "t", "d"}};
        EXPECT_FALSE(outside::ReadCatalogue(text, products, error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << error;
        EXPECT_EQ(products.size(), 1u); // a bad catalogue changes nothing
    }
}

TEST(ShellProfile, OverridesDefaultsAndRefusesBadLines)
{
    outside::Profile profile;
    std::string error;
    ASSERT_TRUE(outside::ReadProfile("first_name = Ada\nuser_id = 42\n# comment\n", profile, error));
    EXPECT_EQ(profile.firstName, "Ada");
    EXPECT_EQ(profile.lastName, "Player");
    EXPECT_EQ(profile.userId, 42u);
    for (const char* bad : {"user_id = -1\n", "user_id = 4294967296\n", "colour = red\n", "first_name\n"})
        EXPECT_FALSE(outside::ReadProfile(bad, profile, error)) << bad;
}

} // namespace
