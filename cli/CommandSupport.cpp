/*
 * Prepares the engine from a command's options and settles which model and mode apply when the
 * options, a setup file and a port disagree. Disagreements come back as text in a conflict string,
 * which callers test before going on. A setup's choices are merged into the options first,
 * prepareEngine then applies them, and modeConflict looks at the result.
 */
#include "CommandSupport.h"
#include "Reporter.h"
#include "base/PrintableText.h"
#include "model/Corvex.h"
#include "model/SetupFile.h"
#include "upgrader/ProductCatalogue.h"
#include <istream>

juce::Result prepareEngine (Corvex& engine, const Options& options)
{
    // Model and mode are set before the file is loaded, so a mode the file carries replaces the
    // one set here.
    engine.setProductId (options.productId());
    // The mode --mode names, or for a command without it the factory mapping's.
    engine.setCurrentMode (options.modeIndex.orDefault());
    if (options.file() == juce::File())
        return juce::Result::ok();
    // A terminal says which file and why, instead of only that it failed.
    juce::String why;
    const auto loaded = SetupFile::loadEitherKind (engine, options.file(), &why);
    return loaded.wasOk() ? loaded : juce::Result::fail (why);
}

namespace
{
const KeyboardModel& modelOf (int productId)
{
    // A negative index, for a product the table lacks, is raised to 0, which picks the first model
    // instead of reading before the array.
    return keyboardModels[(size_t) juce::jmax (0, keyboardModelIndexOfProduct (productId))];
}

// Modes count from 0 inside and from 1 in messages: index 2 reads "mode 3".
juce::String modeNamed (int mode) { return "mode " + juce::String (mode + 1) + " (" + dawModeName (mode) + ")"; }

juce::String modelNamed (int productId)
{
    return "model " + juce::String (modelOf (productId).number) + " (" + modelOf (productId).name + ")";
}
} // namespace

juce::String modelNameOf (int productId) { return modelOf (productId).name; }

int productForPort (const Options& options, const juce::String& portName, juce::String& conflict)
{
    const int product = zelvor::lineProductOfPort (portName, options.productId());
    if (product == options.productId())
        return product;
    if (options.productId.given())
        conflict = "--model " + juce::String (modelOf (options.productId()).number) + " names a "
                   + modelOf (options.productId()).name + ", but the port " + printableText (portName) + " is a "
                   + modelOf (product).name + "'s: give --model " + juce::String (modelOf (product).number)
                   + " or leave it out";
    else if (SetupFile::isSetupFile (options.file()))
        conflict = options.file().getFullPathName() + " is a setup of " + modelNamed (options.productId())
                   + ", but the port " + printableText (portName) + " is a " + modelOf (product).name + "'s";
    // The port's product is returned even with a conflict set, so the caller has to test conflict.
    // With neither --model nor a setup file, the port's product is taken without complaint.
    return product;
}

int prepareEngineForPort (const Options& options, const juce::String& portName, CommandIo& io, Options& onPort)
{
    juce::String conflict;
    // onPort is filled before the checks, so after a refusal it still holds options that were not
    // accepted.
    onPort = options;
    onPort.productId = productForPort (options, portName, conflict);
    if (conflict.isNotEmpty())
        return io.reporter.usageError (conflict);
    if (auto loaded = prepareEngine (io.engine, onPort); loaded.failed())
        return io.reporter.fail (1, loaded.getErrorMessage());
    return 0;
}

juce::String modeConflict (const Corvex& engine, const Options& options)
{
    const int loaded = engine.getCurrentMode();
    // Only an explicit --mode together with a file can conflict. A file of mode index 2 with
    // --mode 5, index 4, is refused.
    if (! options.modeIndex.given() || options.file() == juce::File() || loaded == options.modeIndex())
        return {};
    return options.file().getFullPathName() + " is a mapping of " + modeNamed (loaded) + ", but --mode names "
           + modeNamed (options.modeIndex());
}

Options withSetupChoices (const Options& options, juce::String& conflict)
{
    SetupFile::Setup setup;
    const auto file = options.file.orDefault();
    if (! SetupFile::isSetupFile (file) || ! SetupFile::read (file, setup))
        return options;
    // A setup carries its model and its mode, as a mapping file carries its mode; a command that
    // takes no --model or --mode was given none.
    const auto path = file.getFullPathName();
    // A model conflict hides a mode conflict, so one reason is given at a time. The file's choices
    // are adopted below in either case.
    if (options.productId.givenByLine() && options.productId.orDefault() != setup.productId)
        conflict = path + " is a setup of " + modelNamed (setup.productId) + ", but --model names "
                   + modelNamed (options.productId.orDefault());
    else if (options.modeIndex.givenByLine() && options.modeIndex.orDefault() != setup.modeIndex)
        conflict = path + " is a setup of " + modeNamed (setup.modeIndex) + ", but --mode names "
                   + modeNamed (options.modeIndex.orDefault());
    Options chosen (options);
    chosen.productId.adopt (setup.productId);
    chosen.modeIndex.adopt (setup.modeIndex);
    return chosen;
}

bool readWithLimit (std::istream& in, juce::int64 maxBytes, juce::MemoryBlock& bytes)
{
    // The extra byte tells a full stream from one that is too long: with a limit of 4, a 6-byte
    // stream yields 5 bytes and false, a 4-byte one yields 4 and true.
    std::vector<char> buffer ((size_t) maxBytes + 1);
    in.read (buffer.data(), (std::streamsize) buffer.size());
    // A short read sets the stream's fail state, so gcount, not the state, says how much arrived.
    // Bytes already in the block count towards the limit.
    bytes.append (buffer.data(), (size_t) in.gcount());
    return (juce::int64) bytes.getSize() <= maxBytes;
}
