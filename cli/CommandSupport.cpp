#include "CommandSupport.h"
#include "base/PrintableText.h"
#include "model/Corvex.h"
#include "upgrader/ProductCatalogue.h"
#include <istream>

juce::Result prepareEngine (Corvex& engine, const Options& options)
{
    engine.setProductId (options.productId);
    engine.setCurrentMode (options.modeIndex);
    if (options.file == juce::File())
        return juce::Result::ok();
    // A terminal says which file and why, instead of only that it failed.
    juce::String why;
    const auto loaded = engine.loadMapping (options.file, &why);
    return loaded.wasOk() ? loaded : juce::Result::fail (why);
}

int productForPort (const Options& options, const juce::String& portName, juce::String& conflict)
{
    const int product = zelvor::lineProductOfPort (portName, options.productId);
    if (options.modelGiven && product != options.productId)
    {
        const auto modelOf = [] (int productId) {
            return keyboardModels[(size_t) keyboardModelIndexOfProduct (productId)];
        };
        conflict = "--model " + juce::String (modelOf (options.productId).number) + " names a "
                   + modelOf (options.productId).name + ", but the port " + printableText (portName) + " is a "
                   + modelOf (product).name + "'s: give --model " + juce::String (modelOf (product).number)
                   + " or leave it out";
    }
    return product;
}

juce::String modeConflict (const Corvex& engine, const Options& options)
{
    const int loaded = engine.getCurrentMode();
    if (! options.modeGiven || options.file == juce::File() || loaded == options.modeIndex)
        return {};
    const auto named = [] (int mode) { return "mode " + juce::String (mode + 1) + " (" + dawModeName (mode) + ")"; };
    return options.file.getFullPathName() + " is a mapping of " + named (loaded) + ", but --mode names "
           + named (options.modeIndex);
}

bool readWithLimit (std::istream& in, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    std::vector<char> buffer ((size_t) maxBytes + 1);
    in.read (buffer.data(), (std::streamsize) buffer.size());
    bytes.append (buffer.data(), (size_t) in.gcount());
    return (juce::int64) bytes.getSize() <= maxBytes;
}
