#include "SafeXml.h"
#include <climits>
#include <expat.h>

namespace SafeXml
{
namespace
{
struct TreeBuilder
{
    const Limits& limits;
    XML_Parser parser = nullptr;
    juce::Array<juce::ValueTree> open; // the elements not yet closed, outermost first
    juce::ValueTree root;
    int elements = 0;
    bool refused = false;

    void refuse()
    {
        refused = true;
        XML_StopParser (parser, XML_FALSE);
    }

    void start (const XML_Char* name, const XML_Char** attributes)
    {
        if (refused)
            return;
        if (++elements > limits.elements || open.size() >= limits.elementDepth || (open.isEmpty() && root.isValid()))
            return refuse();

        juce::ValueTree element { juce::Identifier (juce::String (juce::CharPointer_UTF8 (name))) };
        int count = 0;
        for (auto** a = attributes; a[0] != nullptr; a += 2)
        {
            if (++count > limits.attributes)
                return refuse();
            element.setProperty (juce::Identifier (juce::String (juce::CharPointer_UTF8 (a[0]))),
                                 juce::String (juce::CharPointer_UTF8 (a[1])), nullptr);
        }

        if (open.isEmpty())
            root = element;
        else
            open.getReference (open.size() - 1).appendChild (element, nullptr);
        open.add (element);
    }

    void end()
    {
        if (! refused && ! open.isEmpty())
            open.removeLast();
    }
};

void XMLCALL onStart (void* user, const XML_Char* name, const XML_Char** attributes)
{
    static_cast<TreeBuilder*> (user)->start (name, attributes);
}

void XMLCALL onEnd (void* user, const XML_Char*) { static_cast<TreeBuilder*> (user)->end(); }

// No document of ours has a DTD: refusing it keeps entity expansion out altogether.
void XMLCALL onDoctype (void* user, const XML_Char*, const XML_Char*, const XML_Char*, int)
{
    static_cast<TreeBuilder*> (user)->refuse();
}

void XMLCALL onEntityDeclaration (void* user, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                  const XML_Char*, const XML_Char*, const XML_Char*)
{
    static_cast<TreeBuilder*> (user)->refuse();
}
} // namespace

juce::ValueTree parse (const void* data, size_t numBytes, const Limits& limits)
{
    if (data == nullptr || numBytes == 0 || (juce::int64) numBytes > limits.bytes || numBytes > INT_MAX)
        return {};

    // The given encoding overrides the document's own declaration: only UTF-8 is read.
    TreeBuilder builder { limits };
    builder.parser = XML_ParserCreate ("UTF-8");
    if (builder.parser == nullptr)
        return {};

    XML_SetUserData (builder.parser, &builder);
    XML_SetElementHandler (builder.parser, onStart, onEnd);
    XML_SetStartDoctypeDeclHandler (builder.parser, onDoctype);
    XML_SetEntityDeclHandler (builder.parser, onEntityDeclaration);
    XML_SetParamEntityParsing (builder.parser, XML_PARAM_ENTITY_PARSING_NEVER);

    const auto status = XML_Parse (builder.parser, static_cast<const char*> (data), (int) numBytes, XML_TRUE);
    XML_ParserFree (builder.parser);

    if (status != XML_STATUS_OK || builder.refused || ! builder.open.isEmpty())
        return {};
    return builder.root;
}

juce::ValueTree parse (const juce::MemoryBlock& bytes, const Limits& limits)
{
    return parse (bytes.getData(), bytes.getSize(), limits);
}
} // namespace SafeXml
