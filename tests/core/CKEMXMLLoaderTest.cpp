/*
 * Checks CKEMXMLLoader, a wrapper around a pug::xml_parser that loads a file and answers lookups
 * on the parsed tree. The fixture loads quest.xml and finds its quest element. The tests then read
 * children by name and read attributes as strings, integers, floats and booleans, each with a
 * default for a missing attribute. Other tests cover failed loads, replacing and destroying the
 * document, adopting a parser with or without ownership, and copies that share the parser while
 * only the loader that parsed it owns it.
 */
#include "core/CKEMCore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// The tests run in tests/core; fixtures are named as the game names files.
namespace {

const char* kQuest = "..\\data\\core\\quest.xml";

class CKEMXMLLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both lookups are asserted, so no test body runs on a null quest node.
        ASSERT_EQ(loader.Load(kQuest), 1);
        ASSERT_EQ(loader.GetChildNode(loader.GetRootNode(), "quest", quest), 1);
    }

    CKEMXMLLoader loader;
    pug::xml_node quest;
};

} // namespace

TEST_F(CKEMXMLLoaderTest, ChildLookupIgnoresCaseAndWalksInOrder)
{
    pug::xml_node world;
    ASSERT_EQ(loader.GetChildNode(quest, "world", world), 1);
    std::vector<std::string> ids;
    // GetNextChildNode moves world to its next sibling with the same name and returns 0 after the
    // last one, leaving world empty.
    do
        ids.push_back(loader.GetAttributeString(world, "id", "?"));
    while (loader.GetNextChildNode(quest, "world", world));
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3"})) << "nested elements are not children";
    EXPECT_TRUE(world.empty());

    pug::xml_node note;
    // Element names match in any case, so "NOTE" finds the element named "note".
    EXPECT_EQ(loader.GetChildNode(quest, "NOTE", note), 1);
    EXPECT_STREQ(note.name(), "note");
    pug::xml_node none;
    // A missing child gives 0 and leaves the output node null.
    EXPECT_EQ(loader.GetChildNode(quest, "level", none), 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(CKEMXMLLoaderTest, NextChildOfAStrangerIsNull)
{
    pug::xml_node world3;
    loader.GetChildNode(quest, "world", world3);
    while (loader.GetAttributeString(world3, "id", "")[0] != '3')
        loader.GetNextChildNode(quest, "world", world3);
    pug::xml_node nested;
    ASSERT_EQ(loader.GetChildNode(world3, "world", nested), 1);

    pug::xml_node walker = nested; // a child of world 3, not of quest
    // The walk continues only from a direct child of the given parent; a node from elsewhere, or a
    // null node, ends it with 0 and a null result.
    EXPECT_EQ(loader.GetNextChildNode(quest, "world", walker), 0);
    EXPECT_TRUE(walker.empty());
    walker = pug::xml_node();
    EXPECT_EQ(loader.GetNextChildNode(quest, "world", walker), 0);
}

TEST_F(CKEMXMLLoaderTest, AttributeNamesAreExact)
{
    EXPECT_EQ(loader.HasAttribute(quest, "Title"), 1);
    // Attribute names, unlike element names, must match in case exactly.
    EXPECT_EQ(loader.HasAttribute(quest, "title"), 0);
    EXPECT_STREQ(loader.GetAttributeString(quest, "title", "default"), "default");
    EXPECT_STREQ(loader.GetAttributeString(quest, "Title", "default"), "Upper");
    // A null default is accepted here because the attribute exists, and the default is returned
    // only when it does not.
    EXPECT_STREQ(loader.GetAttributeString(quest, "name", nullptr), "First & last");
    EXPECT_STREQ(loader.GetAttributeString(quest, "empty", "default"), "") << "an empty value is a value";
}

TEST_F(CKEMXMLLoaderTest, IntegersReadTheDigitsAtTheStart)
{
    struct Case {
        const char* attribute;
        int32_t expected;
    };
    // Only the missing attribute gives the default 42. Present values with no leading number read
    // as 0, and values out of range saturate at INT32_MAX and INT32_MIN.
    const Case cases[] = {
        {"count", 12},          {"empty", 0},           {"blank", 0},  {"neg", -7},
        {"plus", 5},            {"bad", 0},             {"hex", 0},    {"frac", 0},
        {"big", INT32_MAX},     {"small", INT32_MIN},   {"missing", 42},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loader.GetAttributeInt(quest, c.attribute, 42), c.expected) << c.attribute;
}

TEST_F(CKEMXMLLoaderTest, FloatsReadTheDecimalNumberAtTheStart)
{
    struct Case {
        const char* attribute;
        float expected;
    };
    // As with integers, only the missing attribute returns the default -3.5; every other value
    // reads as the decimal number at its start, or as 0.
    const Case cases[] = {
        {"ratio", 25.0f},  {"frac", 0.5f}, {"count", 12.0f}, {"neg", -7.0f}, {"point", 7.0f}, {"exp", 1.0f},
        {"empty", 0.0f},   {"bad", 0.0f},  {"hex", 0.0f},    {"infinite", 0.0f}, {"missing", -3.5f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loader.GetAttributeFloat(quest, c.attribute, -3.5f), c.expected) << c.attribute;
}

TEST_F(CKEMXMLLoaderTest, BooleansAcceptTrueFalseOneZeroInAnyCase)
{
    pug::xml_node world;
    ASSERT_EQ(loader.GetChildNode(quest, "world", world), 1);
    struct Case {
        const char* attribute;
        int32_t whenDefault0, whenDefault1;
    };
    // Values other than true, false, 1 and 0, such as yes and spaced, fall back to the default
    // just as a missing attribute does, so their result follows the default.
    const Case cases[] = {
        {"flag", 1, 1}, {"off", 0, 0},   {"one", 1, 1},     {"zero", 0, 0},
        {"yes", 0, 1},  {"spaced", 0, 1}, {"missing", 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loader.GetAttributeBool(world, c.attribute, 0), c.whenDefault0) << c.attribute;
        EXPECT_EQ(loader.GetAttributeBool(world, c.attribute, 1), c.whenDefault1) << c.attribute;
    }
}

TEST(CKEMXMLLoader, FilesThatDoNotParseGiveZeroAndTheNullRoot)
{
    const char* files[] = {
        "..\\data\\core\\missing.xml",   "..\\data\\core\\empty.xml",  "..\\data\\core\\truncated.xml",
        "..\\data\\core\\malformed.xml", "..\\data\\core\\nodocument.xml", "..\\data\\core", "",
    };
    CKEMXMLLoader loader;
    for (const char* file : files) {
        // Each bad load follows a good one, so the test also shows that the old document is
        // dropped when a load fails.
        ASSERT_EQ(loader.Load(kQuest), 1);
        EXPECT_EQ(loader.Load(file), 0) << file;
        EXPECT_TRUE(loader.GetRootNode().empty()) << file;
        // A failed Load still leaves a parser, and the loader owns it.
        EXPECT_NE(loader.parser, nullptr) << "the new parser stays owned";
        EXPECT_EQ(loader.ownsParser, 1);

        // Every query on the null root answers "nothing" without a crash.
        pug::xml_node out;
        EXPECT_EQ(loader.GetChildNode(loader.GetRootNode(), "quest", out), 0);
        EXPECT_EQ(loader.GetNextChildNode(loader.GetRootNode(), "quest", out), 0);
        EXPECT_EQ(loader.HasAttribute(out, "id"), 0);
        EXPECT_EQ(loader.GetAttributeInt(out, "id", 5), 5);
        EXPECT_STREQ(loader.GetAttributeString(out, "id", "d"), "d");
    }
    EXPECT_EQ(loader.Load(nullptr), 0);
}

TEST(CKEMXMLLoader, LoadingAgainReplacesTheDocument)
{
    CKEMXMLLoader loader;
    ASSERT_EQ(loader.Load(kQuest), 1);
    // Backslashes and letter case as the game writes paths.
    ASSERT_EQ(loader.Load("..\\DATA\\Core\\sub\\other.XML"), 1);
    pug::xml_node quest;
    ASSERT_EQ(loader.GetChildNode(loader.GetRootNode(), "Quest", quest), 1);
    EXPECT_STREQ(loader.GetAttributeString(quest, "name", ""), "Second");
    loader.Destroy();
    EXPECT_EQ(loader.parser, nullptr);
    EXPECT_TRUE(loader.GetRootNode().empty());
    // A second Destroy on an emptied loader does nothing.
    loader.Destroy();
}

TEST(CKEMXMLLoader, AdoptedDocumentsAreReleasedOnlyWhenHandedOver)
{
    pug::xml_parser kept(pug::parse_default, 4);
    ASSERT_TRUE(kept.parse_file(kQuest));
    {
        CKEMXMLLoader loader;
        // With ownership flag 0, the loader reads the caller's parser but does not release it.
        loader.SetParser(&kept, 0);
        EXPECT_EQ(loader.GetRootNode(), kept.document());
        pug::xml_node quest;
        EXPECT_EQ(loader.GetChildNode(loader.GetRootNode(), "quest", quest), 1);
    }
    // The document still has its one child after the loader is gone.
    EXPECT_EQ(kept.document().children(), 1u) << "the caller's document survives the loader";

    auto* handed = new pug::xml_parser(pug::parse_default, 4);
    ASSERT_TRUE(handed->parse_file(kQuest));
    CKEMXMLLoader owner;
    owner.SetParser(handed, 1); // released by the loader (the leak check sees it)
    EXPECT_EQ(owner.ownsParser, 1);
}

TEST(CKEMXMLLoader, CopiesShareTheDocumentWithoutOwningIt)
{
    CKEMXMLLoader original;
    ASSERT_EQ(original.Load(kQuest), 1);
    {
        // Copying shares the parser pointer but not ownership, so destroying the copy leaves the
        // document alive.
        CKEMXMLLoader copy(original);
        EXPECT_EQ(copy.parser, original.parser);
        EXPECT_EQ(copy.GetRootNode(), original.GetRootNode());
        EXPECT_EQ(copy.ownsParser, 0);
        CKEMXMLLoader assigned;
        ASSERT_EQ(assigned.Load("..\\data\\core\\sub\\other.xml"), 1);
        assigned = original; // releases its own document first
        EXPECT_EQ(assigned.parser, original.parser);
        EXPECT_EQ(assigned.ownsParser, 0);
        // Assigning from a copy of the same parser keeps original as the owner.
        original = copy; // the same document: ownership stays
        EXPECT_EQ(original.ownsParser, 1);
    }
    pug::xml_node quest;
    EXPECT_EQ(original.GetChildNode(original.GetRootNode(), "quest", quest), 1) << "still alive after the copies";
}
