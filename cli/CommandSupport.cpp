#include "CommandSupport.h"
#include "ScriptCommand.h"
#include "base/PrintableText.h"
#include "model/Corvex.h"
#include "model/SetupFile.h"
#include "upgrader/ProductCatalogue.h"
#include <istream>

juce::Result prepareEngine (const Options& options)
{
    auto* engine = Corvex::getInstance();
    engine->setProductId (options.productId);
    engine->setCurrentMode (options.modeIndex);
    if (options.file == juce::File())
        return juce::Result::ok();
    return loadMappingExplained (options.file);
}

namespace
{
const KeyboardModel& modelOf (int productId)
{
    return keyboardModels[(size_t) juce::jmax (0, keyboardModelIndexOfProduct (productId))];
}

juce::String modeNamed (int mode) { return "mode " + juce::String (mode + 1) + " (" + dawModeName (mode) + ")"; }

juce::String modelNamed (int productId)
{
    return "model " + juce::String (modelOf (productId).number) + " (" + modelOf (productId).name + ")";
}
} // namespace

juce::String modelNameOf (int productId) { return modelOf (productId).name; }

int productForPort (const Options& options, const juce::String& portName, juce::String& conflict)
{
    const int product = zelvor::lineProductOfPort (portName, options.productId);
    if (product == options.productId)
        return product;
    if (options.modelGiven)
        conflict = "--model " + juce::String (modelOf (options.productId).number) + " names a "
                   + modelOf (options.productId).name + ", but the port " + printableText (portName) + " is a "
                   + modelOf (product).name + "'s: give --model " + juce::String (modelOf (product).number)
                   + " or leave it out";
    else if (SetupFile::isSetupFile (options.file))
        conflict = options.file.getFullPathName() + " is a setup of " + modelNamed (options.productId)
                   + ", but the port " + printableText (portName) + " is a " + modelOf (product).name + "'s";
    return product;
}

juce::String modeConflict (const Options& options)
{
    const int loaded = Corvex::getInstance()->getCurrentMode();
    if (! options.modeGiven || options.file == juce::File() || loaded == options.modeIndex)
        return {};
    return options.file.getFullPathName() + " is a mapping of " + modeNamed (loaded) + ", but --mode names "
           + modeNamed (options.modeIndex);
}

Options withSetupChoices (const Options& options, juce::String& conflict)
{
    SetupFile::Setup setup;
    if (! SetupFile::isSetupFile (options.file) || ! SetupFile::read (options.file, setup))
        return options;
    // A setup carries its model and its mode, as a mapping file carries its mode.
    const auto path = options.file.getFullPathName();
    if (options.modelGiven && options.productId != setup.productId)
        conflict = path + " is a setup of " + modelNamed (setup.productId) + ", but --model names "
                   + modelNamed (options.productId);
    else if (options.modeGiven && options.modeIndex != setup.modeIndex)
        conflict = path + " is a setup of " + modeNamed (setup.modeIndex) + ", but --mode names "
                   + modeNamed (options.modeIndex);
    Options chosen (options);
    chosen.productId = setup.productId;
    chosen.modeIndex = setup.modeIndex;
    chosen.modelGiven = false;
    chosen.modeGiven = false;
    return chosen;
}

bool readWithLimit (std::istream& in, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    std::vector<char> buffer ((size_t) maxBytes + 1);
    in.read (buffer.data(), (std::streamsize) buffer.size());
    bytes.append (buffer.data(), (size_t) in.gcount());
    return (juce::int64) bytes.getSize() <= maxBytes;
}
