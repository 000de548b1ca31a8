/*
 * Builds a juce::ValueTree from XML bytes through expat's callbacks. parse checks the size, gives
 * the parser a TreeBuilder as user data and feeds it the whole document in one call. The handlers
 * forward each event to the builder, which keeps a stack of open elements and counts against the
 * limits. The first breach stops the parser, and its reason takes precedence over expat's own
 * error. Failure is reported as an invalid tree.
 */
#include "SafeXml.h"
#include "BoundedFile.h"
#include <climits>
#include <expat.h>
#include <string>
#include <vector>

namespace SafeXml
{
namespace
{
struct TreeBuilder
{
    explicit TreeBuilder (const Limits& l) : limits (l) {}

    const Limits& limits;
    XML_Parser parser = nullptr;
    juce::Array<juce::ValueTree> open; // the elements not yet closed, outermost first
    std::vector<std::string> texts;    // their text so far, where the limits keep it
    juce::ValueTree root;
    int elements = 0;
    bool refused = false;
    juce::String why;

    // Only the first reason is kept: expat may still deliver a few callbacks after XML_StopParser,
    // which is also why the builder's other methods test refused before they do anything.
    void refuse (const char* reason)
    {
        if (! refused)
            why = reason;
        refused = true;
        XML_StopParser (parser, XML_FALSE);
    }

    void start (const XML_Char* name, const XML_Char** attributes)
    {
        if (refused)
            return;
        if (++elements > limits.elements)
            return refuse ("too many elements");
        // open holds the ancestors of the new element, so with a depth limit of 16 the sixteenth
        // level is accepted and a seventeenth is refused.
        if (open.size() >= limits.elementDepth)
            return refuse ("elements nested too deep");
        if (open.isEmpty() && root.isValid())
            return refuse ("more than one root element");

        juce::ValueTree element { juce::Identifier (juce::String (juce::CharPointer_UTF8 (name))) };
        int count = 0;
        // expat passes names and values alternately, with a null pointer in place of the next name
        // at the end.
        for (auto** a = attributes; a[0] != nullptr; a += 2)
        {
            if (++count > limits.attributes)
                return refuse ("too many attributes on one element");
            element.setProperty (juce::Identifier (juce::String (juce::CharPointer_UTF8 (a[0]))),
                                 juce::String (juce::CharPointer_UTF8 (a[1])), nullptr);
        }

        // A ValueTree is a handle to a shared node: root, the stack and the parent's child list
        // all refer to the same element, so a property set later in end() shows in the returned
        // tree.
        if (open.isEmpty())
            root = element;
        else
            open.getReference (open.size() - 1).appendChild (element, nullptr);
        // Both stacks grow together here and shrink together in end(), so texts.back() belongs to
        // the innermost open element.
        open.add (element);
        texts.emplace_back();
    }

    void text (const XML_Char* chars, int length)
    {
        // expat may split one run of text over several calls and does not zero-terminate it, so
        // the pieces are appended by length.
        if (! refused && ! texts.empty())
            texts.back().append (chars, (size_t) length);
    }

    void end()
    {
        if (refused || open.isEmpty())
            return;
        // Each element gets its own text only: <a>x<b>y</b>z</a> gives "xz" on a and "y" on b. An
        // attribute that is itself called "text" is overwritten.
        if (limits.text && ! texts.back().empty())
            open.getReference (open.size() - 1)
                .setProperty ("text", juce::String::fromUTF8 (texts.back().data(), (int) texts.back().size()), nullptr);
        texts.pop_back();
        open.removeLast();
    }
};

void XMLCALL onStart (void* user, const XML_Char* name, const XML_Char** attributes)
{
    static_cast<TreeBuilder*> (user)->start (name, attributes);
}

void XMLCALL onEnd (void* user, const XML_Char*) { static_cast<TreeBuilder*> (user)->end(); }

void XMLCALL onText (void* user, const XML_Char* chars, int length)
{
    static_cast<TreeBuilder*> (user)->text (chars, length);
}

// No document of ours has a DTD: refusing it keeps entity expansion out altogether.
void XMLCALL onDoctype (void* user, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    static_cast<TreeBuilder*> (user)->refuse ("a document type declaration");
}

void XMLCALL onEntityDeclaration (void* user, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                  const XML_Char*, const XML_Char*, const XML_Char*)
{
    static_cast<TreeBuilder*> (user)->refuse ("an entity declaration");
}
} // namespace

juce::ValueTree parse (const void* data, size_t numBytes, const Limits& limits, juce::String* reason)
{
    juce::String ignored;
    auto& why = reason != nullptr ? *reason : ignored;
    if (data == nullptr || numBytes == 0)
        return (why = "empty"), juce::ValueTree();
    // XML_Parse takes its length as an int, hence the second bound, which holds whatever the
    // limits say.
    if ((juce::int64) numBytes > limits.bytes || numBytes > INT_MAX)
        return (why = BoundedFile::tooLarge (limits.bytes)), juce::ValueTree();

    // The given encoding overrides the document's own declaration: only UTF-8 is read.
    TreeBuilder builder { limits };
    builder.parser = XML_ParserCreate ("UTF-8");
    if (builder.parser == nullptr)
        return {};

    XML_SetUserData (builder.parser, &builder);
    XML_SetElementHandler (builder.parser, onStart, onEnd);
    if (limits.text)
        XML_SetCharacterDataHandler (builder.parser, onText);
    XML_SetStartDoctypeDeclHandler (builder.parser, onDoctype);
    XML_SetEntityDeclHandler (builder.parser, onEntityDeclaration);
    XML_SetParamEntityParsing (builder.parser, XML_PARAM_ENTITY_PARSING_NEVER);

    // XML_TRUE marks this as the final piece, so a document that is cut short is an error and not
    // a wait for more.
    const auto status = XML_Parse (builder.parser, static_cast<const char*> (data), (int) numBytes, XML_TRUE);
    // Position and error code have to be read before the parser is freed. expat counts columns
    // from 0, the message from 1.
    const auto where = " at line " + juce::String ((juce::int64) XML_GetCurrentLineNumber (builder.parser))
                       + ", column " + juce::String ((juce::int64) XML_GetCurrentColumnNumber (builder.parser) + 1);
    const auto error = XML_GetErrorCode (builder.parser);
    XML_ParserFree (builder.parser);

    // Tested before the status, because a refusal makes XML_Parse fail as well, with nothing but a
    // general "aborted" error.
    if (builder.refused)
        return (why = builder.why + where), juce::ValueTree();
    if (status != XML_STATUS_OK)
    {
        // expat says "not well-formed (invalid token)": the part in brackets is the news.
        auto detail = juce::String (XML_ErrorString (error));
        if (detail.startsWith ("not well-formed ("))
            detail = detail.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false);
        return (why = "not well-formed XML" + where + ": " + detail), juce::ValueTree();
    }
    if (! builder.open.isEmpty() || ! builder.root.isValid())
        return (why = "not well-formed XML: the document ends early"), juce::ValueTree();
    return builder.root;
}

juce::ValueTree parse (const juce::MemoryBlock& bytes, const Limits& limits, juce::String* reason)
{
    return parse (bytes.getData(), bytes.getSize(), limits, reason);
}
juce::String parserVersion() { return XML_ExpatVersion(); }
} // namespace SafeXml
