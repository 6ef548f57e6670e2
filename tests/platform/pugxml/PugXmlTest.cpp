/*
 * Tests the pug XML reader through its parser. Each case writes text to a scratch file, parses it
 * with parse_file, then walks the document with node and attribute handles. One parser serves
 * every parse in a case, so a later parse replaces the earlier tree, and a failed parse must leave
 * the document with no children. The handles answer empty names and values, rather than failing,
 * for null nodes, missing attributes and child indices past the end.
 */
#include "platform/pugxml/PugXml.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Parses `text` written to a scratch file.
class PugXmlTest : public ::testing::Test {
protected:
    // Write and parse_file are given the same relative name, so they must name the same file; the
    // result is whatever parse_file returns, true on success.
    bool Parse(const std::string& text)
    {
        ScratchFolder::Write("doc.xml", text);
        return parser.parse_file("doc.xml");
    }

    ScratchFolder scratch;
    // Declared after scratch, so it is built after the scratch folder and destroyed before it.
    pug::xml_parser parser{pug::parse_default, 4};
};

} // namespace

TEST_F(PugXmlTest, OnlyElementsAndTextAreNodes)
{
    // The declaration, doctype, comment and processing instruction around the root all vanish, so
    // the document holds exactly one child.
    ASSERT_TRUE(Parse("<?xml version=\"1.0\"?>\n<!DOCTYPE class>\n<!-- made by hand -->\n<?tool x?>\n"
                      "<class classname=\"Dialog\"><!-- inner --><a/>  some text  <![CDATA[ raw <b> ]]></class>"));
    pug::xml_node doc = parser.document();
    EXPECT_EQ(doc.type(), pug::node_document);
    ASSERT_EQ(doc.children(), 1u);
    pug::xml_node root = doc.first_child();
    EXPECT_EQ(root.type(), pug::node_element);
    EXPECT_STREQ(root.name(), "class");
    EXPECT_STREQ(root.value(), "");

    // Inside the root the comment is skipped, which leaves three children: the element a, the
    // trimmed text and the CDATA section.
    ASSERT_EQ(root.children(), 3u);
    EXPECT_EQ(root.child(0).type(), pug::node_element);
    EXPECT_EQ(root.child(1).type(), pug::node_pcdata);
    EXPECT_STREQ(root.child(1).value(), "some text") << "trimmed";
    EXPECT_STREQ(root.child(1).name(), "");
    EXPECT_EQ(root.child(2).type(), pug::node_cdata);
    EXPECT_STREQ(root.child(2).value(), " raw <b> ") << "CDATA as it stands";
    // Index 3 is one past the last child and yields the empty node.
    EXPECT_TRUE(root.child(3).empty());
    EXPECT_EQ(root.child(0).next_sibling(), root.child(1));
}

TEST_F(PugXmlTest, TextIsReadAsBytes)
{
    // "café" in a single-byte code page, a UTF-8 "é", an entity and a CR LF line end.
    ASSERT_TRUE(Parse("\xEF\xBB\xBF<s v=\"caf\xE9\">x \xC3\xA9 &lt;&amp;&gt;\r\ny</s>"));
    pug::xml_node s = parser.document().first_child();
    EXPECT_STREQ(s.attribute("v").value(), "caf\xE9");
    // The three entities become their characters and CR LF becomes a single LF; every other byte
    // passes through unchanged.
    EXPECT_STREQ(s.first_child().value(), "x \xC3\xA9 <&>\ny");
}

TEST_F(PugXmlTest, AttributesByExactName)
{
    // Names match case-sensitively: B is found and b is not. An attribute with an empty value is
    // not empty, unlike a missing one.
    ASSERT_TRUE(Parse("<e a=\"1\" B=\"\" c='three'/>"));
    pug::xml_node e = parser.document().first_child();
    EXPECT_EQ(e.attributes(), 3u);
    EXPECT_TRUE(e.has_attribute("B"));
    EXPECT_FALSE(e.has_attribute("b"));
    EXPECT_STREQ(e.attribute("B").value(), "");
    EXPECT_FALSE(e.attribute("B").empty());
    EXPECT_STREQ(e.attribute("c").name(), "c");
    EXPECT_TRUE(e.attribute("missing").empty());
    // A null name is accepted and simply finds nothing.
    EXPECT_TRUE(e.attribute(nullptr).empty());
    EXPECT_STREQ(e.attribute("missing").value(), "");
}

TEST_F(PugXmlTest, TheNullNodeAnswersNothing)
{
    pug::xml_node null;
    EXPECT_TRUE(null.empty());
    EXPECT_EQ(null.type(), pug::node_null);
    EXPECT_STREQ(null.name(), "");
    EXPECT_STREQ(null.value(), "");
    EXPECT_EQ(null.children(), 0u);
    EXPECT_TRUE(null.child(0).empty());
    EXPECT_TRUE(null.first_child().empty());
    EXPECT_TRUE(null.next_sibling().empty());
    EXPECT_EQ(null.attributes(), 0u);
    EXPECT_FALSE(null.has_attribute("a"));
    EXPECT_EQ(null, pug::xml_node());
}

TEST_F(PugXmlTest, FailuresLeaveAnEmptyDocument)
{
    // A good parse runs before each bad input, so an empty document afterwards shows the failure
    // also cleared the earlier tree.
    const char* bad[] = {"", "   \n", "<a><b></a>", "<a>", "<!-- nothing -->", "<a x=\"1></a>", "text only"};
    for (const char* text : bad) {
        ASSERT_TRUE(Parse("<ok/>"));
        EXPECT_FALSE(Parse(text)) << text;
        EXPECT_EQ(parser.document().children(), 0u) << "no half-read tree: " << text;
    }
    // A missing file, a null path and a folder all fail rather than throw.
    EXPECT_FALSE(parser.parse_file("missing.xml"));
    EXPECT_FALSE(parser.parse_file(nullptr));
    EXPECT_FALSE(parser.parse_file(".")) << "a folder";
}

TEST_F(PugXmlTest, PathsAreResolvedLikeWindowsPaths)
{
    // parse_file takes backslashes as separators and matches each part of the path regardless of
    // case, so media\dialogs\main.XML finds Media/Dialogs/Main.xml.
    std::filesystem::create_directories("Media/Dialogs");
    ScratchFolder::Write("Media/Dialogs/Main.xml", "<class classname=\"x\"/>");
    ASSERT_TRUE(parser.parse_file("media\\dialogs\\main.XML"));
    EXPECT_STREQ(parser.document().first_child().attribute("classname").value(), "x");
}
