/*
 * Feeds small XML documents to SafeXml::parse and checks which ones give a valid ValueTree, what
 * that tree holds and what reason a refusal reports. The helpers generate documents of an exact
 * depth, attribute count or element count from the limits SafeXml publishes, so the boundary cases
 * follow when a limit changes. A refusal shows as an invalid tree, which is why the tables compare
 * isValid() with the expected outcome.
 */
#include "base/SafeXml.h"
#include <gtest/gtest.h>

namespace
{
juce::ValueTree parse (const juce::String& text) { return SafeXml::parse (text.toRawUTF8(), text.getNumBytesAsUTF8()); }

// Takes ints because a byte such as 0xFB would be a narrowing error in a list of char. The append
// copies the first byte of the int in memory, which is its low byte on a little-endian machine.
juce::ValueTree parseBytes (std::initializer_list<int> bytes)
{
    juce::MemoryBlock block;
    for (auto b : bytes)
        block.append (&b, 1);
    return SafeXml::parse (block);
}

juce::String nested (int depth)
{
    return juce::String::repeatedString ("<map>", depth) + juce::String::repeatedString ("</map>", depth);
}

// The names differ, a0, a1 and so on, because a repeated attribute is refused for a reason of its
// own. A count of 2 gives <map a0="0" a1="1"/>.
juce::String withAttributes (int count)
{
    juce::String text ("<map");
    for (int i = 0; i < count; ++i)
        text << " a" << i << "=\"" << i << "\"";
    return text + "/>";
}

juce::String withElements (int count) // the root and count - 1 children
{
    // The children are siblings, so the depth stays at 2 and the element count is what reaches its
    // limit.
    return "<map>" + juce::String::repeatedString ("<c/>", count - 1) + "</map>";
}
} // namespace

TEST (SafeXml, wellFormedDocumentsWithinTheLimitsAreReadAndEverythingElseIsRefused)
{
    struct Case
    {
        const char* what;
        juce::String text;
        bool read;
    };
    // Each limit on depth, attributes and elements is tried at its value and one above, to catch
    // an error by one in either direction. The tags inside the comment and CDATA are plain
    // characters: they must not add to the depth or need closing.
    const Case cases[] = {
        { "nesting at the limit", nested (SafeXml::maxElementDepth), true },
        { "nesting over the limit", nested (SafeXml::maxElementDepth + 1), false },
        { "attributes at the limit", withAttributes (SafeXml::maxAttributes), true },
        { "attributes over the limit", withAttributes (SafeXml::maxAttributes + 1), false },
        { "elements at the limit", withElements (SafeXml::maxElements), true },
        { "elements over the limit", withElements (SafeXml::maxElements + 1), false },
        { "body over the limit", "<map>" + juce::String::repeatedString ("x", (int) SafeXml::maxBytes) + "</map>",
          false },
        { "tags inside a comment", "<map><!-- <a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a><a> --></map>", true },
        { "tags inside CDATA", "<map><![CDATA[<x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x><x>]]></map>", true },
        { "a processing instruction before text", "<map><?p?>x</map>", true },
        { "a DTD", "<?xml version=\"1.0\"?><!DOCTYPE map SYSTEM \"/etc/passwd\"><map/>", false },
        { "an entity declaration", "<!DOCTYPE map [<!ENTITY a \"&a;&a;\">]><map>&a;</map>", false },
        { "an undeclared entity", "<map>&nbsp;</map>", false },
        { "a cut character reference", "<map>&#x", false },
        { "a stray quote before tags", "<map><a \"<b><b><b>", false },
        { "a tag inside an attribute", "<map a=\"<b>\"/>", false },
        { "two roots", "<a/><a/>", false },
        { "a duplicate attribute", "<map a=\"1\" a=\"2\"/>", false },
        { "an unclosed element", "<map><controls></map>", false },
        { "an empty text", "", false },
        { "text alone", "mode=User Defined", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (parse (c.text).isValid(), c.read) << c.what;
}

TEST (SafeXml, onlyUtf8IsRead)
{
    // 0xFB cannot occur anywhere in UTF-8.
    EXPECT_FALSE (parseBytes ({ '<', 'm', '>', 0xFB, '<', '/', 'm', '>' }).isValid());
    // The document cannot choose another encoding.
    const juce::String latin1 ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><m a=\"");
    juce::MemoryBlock bytes (latin1.toRawUTF8(), latin1.getNumBytesAsUTF8());
    bytes.append ("\xE9\"/>", 3);
    EXPECT_FALSE (SafeXml::parse (bytes).isValid());
    EXPECT_EQ (parse (juce::CharPointer_UTF8 ("<m a=\"\xC3\xA9\"/>"))["a"].toString(),
               juce::String (juce::CharPointer_UTF8 ("\xC3\xA9")));
}

TEST (SafeXml, elementsBecomeTreesAndAttributesPlainStrings)
{
    const auto tree = parse ("<?xml version=\"1.0\"?>\n<map mode=\"Cubase\" base64:x=\"-1.AAAA\" e=\"&lt;&amp;&#65;\">"
                             "text<controls><control id=\"5\"/></controls><!-- c --></map>");
    ASSERT_TRUE (tree.hasType ("map"));
    // The three are mode, base64:x and e; the XML declaration adds none.
    EXPECT_EQ (tree.getNumProperties(), 3);
    EXPECT_TRUE (tree["mode"].isString());
    EXPECT_EQ (tree["base64:x"].toString(), "-1.AAAA"); // no decoding into a block
    // Predefined entities and character references are still resolved: &lt; &amp; &#65; become <,
    // & and A.
    EXPECT_EQ (tree["e"].toString(), "<&A");
    // The loose text and the comment leave no child, so controls stands alone under the root.
    ASSERT_EQ (tree.getNumChildren(), 1);
    EXPECT_TRUE (tree.getChild (0).getChild (0).hasType ("control"));
    EXPECT_EQ (tree.getChild (0).getChild (0)["id"].toString(), "5");
}

TEST (SafeXml, aRefusedDocumentSaysWhyAndWhere)
{
    struct Case
    {
        const char* document;
        const char* reason;
    };
    // Lines and columns as an editor counts them, from 1.
    const Case cases[] = {
        { "", "empty" },
        { "<map>\n  <a>\n</map>", "not well-formed XML at line 3, column 3: mismatched tag" },
        { "<map a=\"<\"/>", "not well-formed XML at line 1, column 9: invalid token" },
        { "<map>", "not well-formed XML at line 1, column 6: no element found" },
        { "<!DOCTYPE map []><map/>", "a document type declaration at line 1, column 15" },
    };
    // The column is that of the character where parsing stopped. In the second case it is 3, the
    // start of the name after "</"; in the fourth, <map> has five characters and the end of input
    // is column 6.
    for (const auto& c : cases)
    {
        juce::String reason;
        EXPECT_FALSE (SafeXml::parse (c.document, std::strlen (c.document), {}, &reason).isValid()) << c.document;
        EXPECT_EQ (reason, c.reason) << c.document;
    }
}
