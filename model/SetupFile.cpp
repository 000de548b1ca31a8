/*
 * Turns the engine's state into a setup's XML and back. Saving goes from ofEngine() through
 * toFileText() to a write that replaces the file; loading goes through read(), which checks the
 * whole document before load() hands anything to the engine. The file names the model by number
 * and the mode by name, while Setup holds a product id and a mode index, so both directions look
 * them up.
 */
#include "SetupFile.h"
#include "MappingFile.h"
#include "base/KeyboardModels.h"
#include "base/PrintableText.h"

namespace SetupFile
{
bool isSetupFile (const juce::File& file) { return file.hasFileExtension (extension); }

juce::File withDefaultExtension (const juce::File& chosen)
{
    // An extension the user typed is kept: "a" becomes "a.veltroset", but "a.xml" stays as it is.
    return chosen.getFileExtension().isEmpty() ? chosen.withFileExtension (extension) : chosen;
}

namespace
{
// What a whole setup holds, checked before anything of it is taken; empty when it is whole.
juce::String whatIsWrong (const juce::ValueTree& root, Setup& setup)
{
    const auto version = root[Ids::version].toString();
    if (! root.hasProperty (Ids::version))
        return "no version: a setup says version=\"" + juce::String (formatVersion) + "\"";
    // Compared as text, so "01" or "1.0" is refused too.
    if (version != juce::String (formatVersion))
        return "version \"" + printableText (version) + "\" is not " + juce::String (formatVersion)
               + ", the one this program reads";

    const auto model = root[Ids::model].toString();
    const int modelIndex = keyboardModelIndexOfNumber (model.getIntValue());
    // getIntValue() reads leading digits and ignores the rest, so "49x" would pass as 49; turning
    // the number back into text catches that.
    if (modelIndex < 0 || model != juce::String (model.getIntValue()))
        return "the model is not one of " + juce::String (keyboardModelNumbers (", ", " or "));

    const auto mode = root[MapIds::mode].toString();
    if (! dawModeNames().contains (mode) || mode.isEmpty())
        return "the mode \"" + printableText (mode) + "\" is none of the unit's modes";

    // With no children this is an invalid tree, which the test below refuses.
    const auto map = root.getChild (0);
    if (root.getNumChildren() != 1 || ! map.hasType (MapIds::map)
        || map[MapIds::mode].toString() != dawModeName (userDefinedMode))
        return "a setup holds one <map mode=\"" + dawModeName (userDefinedMode) + "\"> and nothing else";

    setup.productId = keyboardModels[(size_t) modelIndex].productId;
    setup.modeIndex = dawModeFromName (mode);
    setup.userDefined = map.createCopy();
    return {};
}
} // namespace

bool read (const juce::File& file, Setup& setup, juce::String* reason)
{
    const auto root = MappingFile::withRoot (MappingFile::readDocument (file, reason), Ids::setup, "setup", reason);
    if (! root.isValid())
        return false;
    // Filled apart from the caller's setup, which stays untouched when a check fails.
    Setup checked;
    const auto wrong = whatIsWrong (root, checked);
    if (wrong.isNotEmpty())
    {
        if (reason != nullptr)
            *reason = wrong;
        return false;
    }
    setup = checked;
    return true;
}

juce::String toFileText (const Setup& setup)
{
    const int modelIndex = keyboardModelIndexOfProduct (setup.productId);
    if (! setup.userDefined.isValid() || modelIndex < 0)
        return {};
    juce::ValueTree root (Ids::setup);
    root.setProperty (Ids::version, formatVersion, nullptr);
    root.setProperty (Ids::model, keyboardModels[(size_t) modelIndex].number, nullptr);
    root.setProperty (MapIds::mode, dawModeName (setup.modeIndex), nullptr);
    // A tree can have only one parent, so a copy goes under this root and the caller's map stays
    // where it is.
    root.appendChild (setup.userDefined.createCopy(), nullptr);
    return MappingFile::toFileText (root);
}

juce::String loadFailure (const juce::File& file, const juce::String& fallback)
{
    juce::String reason;
    // Read only for the reason; should this second reading succeed, the fallback is given.
    Setup ignored;
    (void) read (file, ignored, &reason);
    return printableText (file.getFullPathName()) + ": " + (reason.isNotEmpty() ? reason : fallback);
}

Setup ofEngine (const Corvex& engine)
{
    return { engine.getProductId(), engine.getCurrentMode(),
             MappingFile::withSharedSettings (engine.getMapForMode (userDefinedMode), DeviceImage::get()) };
}

juce::Result save (const Corvex& engine, const juce::File& file, juce::String* why)
{
    const auto text = toFileText (ofEngine (engine));
    if (text.isEmpty())
        return juce::Result::fail ("Could not save current setup to disk");

    if (const auto written = MappingFile::writeTextReplacing (file, text); written.failed())
    {
        if (why != nullptr)
            *why = written.getErrorMessage();
        return juce::Result::fail ("Failed to write setup file");
    }
    return juce::Result::ok();
}

juce::Result load (Corvex& engine, const juce::File& file)
{
    Setup setup;
    if (! read (file, setup))
        return juce::Result::fail ("Could not load setup data");
    // read() is the one step here that reports failure, so the engine is changed only after it has
    // passed.
    engine.takeMap (setup.userDefined);
    engine.setCurrentMode (setup.modeIndex);
    engine.setProductId (setup.productId);
    return juce::Result::ok();
}
} // namespace SetupFile
