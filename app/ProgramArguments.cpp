/*
 * Turns the command line into an action, a file name and an error text, and holds the texts
 * printed for help, version and usage. read() scans the arguments once and stops at the first one
 * it cannot accept. main() acts on the result before any display is needed; MainApp::initialise()
 * reads the arguments again for the file, then asks whyNotHandedOver() whether a running copy may
 * be given it.
 */
#include "ProgramArguments.h"
#include "base/BoundedFile.h"
#include "base/DiskPath.h"
#include "base/SafeXml.h"
#include "base/Version.h"

ProgramArguments ProgramArguments::read (const juce::StringArray& arguments)
{
    ProgramArguments result;
    bool optionsEnded = false;
    for (const auto& argument : arguments)
    {
        // Only the first "--" is dropped: after it, "-x.veltro" or even another "--" is a file
        // name.
        if (! optionsEnded && argument == "--")
        {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is no option and falls through to be a file name.
        if (! optionsEnded && argument.startsWithChar ('-') && argument != "-")
        {
            // The scan goes on after a match, so "--help --bogus" is still a usage error.
            if (argument == "-h" || argument == "--help")
                result.action = Action::printHelp;
            else if (argument == "-V" || argument == "--version")
            {
                if (result.action != Action::printHelp) // help, when asked too, says more
                    result.action = Action::printVersion;
            }
            else
                return { Action::usageError, {}, "unknown option " + argument.quoted() };
            continue;
        }
        // A non-empty name is the sign that a file was already given, which is why an empty
        // argument is refused below instead of stored.
        if (result.fileName.isNotEmpty())
            return { Action::usageError, {}, "one mapping file at a time, not " + argument.quoted() };
        if (argument.isEmpty())
            return { Action::usageError, {}, "an empty file name" };
        result.fileName = argument;
    }
    return result;
}

juce::File ProgramArguments::file() const
{
    // MainApp compares the result with an empty juce::File to tell that no file was asked for.
    if (fileName.isEmpty())
        return {};
    // Taken as the system opens it: a leading "~" is a name, ".." is taken after links.
    return DiskPath::fromUser (juce::File::getCurrentWorkingDirectory(), fileName);
}

// MainApp passes on whether this text is empty as InstanceActivation's mayHandOver.
juce::String ProgramArguments::whyNotHandedOver (const juce::File& file)
{
    // In the words the editor's Load uses for the same file, within the same limit.
    return BoundedFile::whyNotRead (file, SafeXml::maxBytes);
}

juce::String ProgramArguments::versionText() { return juce::String ("Tevrak X Veltro V") + veltroVersion(); }

// Ends without a line break, as versionText() does: the callers add it.
juce::String ProgramArguments::usageLine() { return "usage: tevrak-x-veltro [FILE.veltro]"; }

juce::String ProgramArguments::helpText()
{
    // usageLine() comes first so that + joins strings; the adjacent literals are already one by
    // then.
    return usageLine()
           + "\n"
             "\n"
             "Opens the editor for Tevrak X keyboard controllers; with FILE.veltro, or a setup\n"
             "FILE.veltroset, loads it as Load does. With the program already running, hands\n"
             "the file to it instead.\n"
             "\n"
             "Options:\n"
             "  -h, --help     print this help and exit\n"
             "  -V, --version  print the version and exit\n"
             "  --             what follows is a file name, even one that starts with \"-\"\n"
             "\n"
             "Keys: Ctrl+Z undo, Ctrl+Shift+Z or Ctrl+Y redo, R reset the current mode,\n"
             "L listen to the controller or not, Ctrl+Shift+S save a setup, Ctrl+Shift+O load\n"
             "one, Ctrl+P a card to print, F1 the about box, Escape quit.\n"
             "\n"
             "Exit status: 0 when the window was closed or the file was handed over; 1 without\n"
             "a display, when a second start cannot hand its file over, or when this text\n"
             "cannot be written; 2 on a usage error.\n"
             "\n"
             "The command-line tool is veltro-cli; see veltro-cli --help.\n";
}
