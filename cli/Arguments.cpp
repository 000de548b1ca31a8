#include "Arguments.h"
#include "upgrader/FirmwareServer.h"
#include "base/Utf8.h"
#include <cstring>

namespace
{
// Model number to product id; -1 for anything but a model number.
int productIdForModel (const juce::String& text)
{
    if (text.isEmpty() || text.length() > 3 || ! text.containsOnly ("0123456789"))
        return -1;
    const int position = keyboardModelIndexOfNumber (text.getIntValue());
    return position < 0 ? -1 : keyboardModels[(size_t) position].productId;
}

int modeFromArgument (const juce::String& text)
{
    if (text.containsOnly ("0123456789") && text.isNotEmpty() && text.length() <= 2)
        return text.getIntValue() <= 10 ? text.getIntValue() : -1;
    return dawModeNames().indexOf (text);
}
} // namespace

bool parseArguments (const juce::StringArray& args, int allowed, Options& options, juce::String& error)
{
    bool haveFile = false;
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        const bool hasValue = i + 1 < args.size();

        if (arg == "--help" || arg == "-h")
        {
            options.help = true;
        }
        else if (arg == "--model" && (allowed & allowModel) != 0)
        {
            options.productId = hasValue ? productIdForModel (args[++i]) : -1;
            options.modelGiven = true;
            if (options.productId < 0)
                return (error = "--model takes " + juce::String (keyboardModelNumbers (", ", " or "))), false;
        }
        else if (arg == "--mode" && (allowed & allowMode) != 0)
        {
            options.modeIndex = hasValue ? modeFromArgument (args[++i]) : -1;
            if (options.modeIndex < 0)
                return (error = "--mode takes a host name such as \"Pro Tools\" or an index 0..10"), false;
        }
        else if (arg == "--port" && (allowed & allowPort) != 0)
        {
            if (! hasValue || args[i + 1].isEmpty())
                return (error = "--port takes a port name"), false;
            options.portName = args[++i];
        }
        else if ((arg == "--server" || arg == "--yes" || arg == "--recover" || arg == "--leave-upgrade-mode"
                  || arg == "--force")
                 && (allowed & allowUpgrade) != 0)
        {
            (arg == "--server"    ? options.fromServer
             : arg == "--yes"     ? options.assumeYes
             : arg == "--recover" ? options.recover
             : arg == "--force"   ? options.force
                                  : options.leaveUpgradeMode) = true;
        }
        else if (arg == "--json" && (allowed & allowJson) != 0)
        {
            options.json = true;
        }
        else if (arg == "--emulate" && (allowed & allowEmulate) != 0)
        {
            if (! hasValue || (args[i + 1] != "normal" && args[i + 1] != "upgrade"))
                return (error = "--emulate takes normal or upgrade"), false;
            options.emulate = args[++i];
        }
        else if (arg == "--version" && (allowed & allowUpgrade) != 0)
        {
            if (! hasValue || args[i + 1].isEmpty())
                return (error = "--version takes a firmware version from the catalogue"), false;
            options.version = args[++i];
        }
        else if (arg == "--file" && (allowed & allowUpgrade) != 0)
        {
            if (! hasValue)
                return (error = "--file takes a firmware file"), false;
            options.file = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        }
        else if (arg == "--server-url" && (allowed & allowServerUrl) != 0)
        {
            if (! hasValue || ! zelvor::setFirmwareServerBaseUrl (args[i + 1]))
                return (error = "--server-url takes an https address"), false;
            options.serverUrl = args[++i];
        }
        else if (arg == "-" && ! haveFile && (allowed & allowFile) != 0)
        {
            options.standardInput = haveFile = true;
        }
        else if (arg.startsWith ("-") || haveFile || (allowed & allowFile) == 0)
        {
            return (error = "unexpected argument: " + arg), false;
        }
        else
        {
            options.file = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
            haveFile = true;
        }
    }
    return true;
}

bool argumentsFromUtf8 (int argc, const char* const* argv, juce::StringArray& args)
{
    args.clear();
    for (int i = 1; i < argc; ++i)
    {
        if (argv[i] == nullptr || ! isValidUtf8 (argv[i], std::strlen (argv[i])))
        {
            args.clear();
            return false;
        }
        args.add (juce::CharPointer_UTF8 (argv[i]));
    }
    return true;
}
