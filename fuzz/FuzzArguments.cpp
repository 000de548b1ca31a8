// veltro-cli's command line: arguments separated by zero bytes.

#include "cli/Arguments.h"
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::vector<std::string> words { "veltro-cli" };
    // A word is open before the first byte, so empty input still gives one empty argument; the
    // bytes "a", 0, "b" give two.
    words.emplace_back();
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back().push_back ((char) data[i]);
    }
    // Taken only once words has stopped growing: a later emplace_back could move the strings and
    // leave these pointers dangling.
    std::vector<const char*> argv;
    for (const auto& w : words)
        argv.push_back (w.c_str());

    juce::StringArray args;
    if (! argumentsFromUtf8 ((int) argv.size(), argv.data(), args))
        return 0;
    for (const auto& command : commandTable())
    {
        Options options;
        juce::String error;
        (void) parseArguments (args, command, options, error);
    }
    return 0;
}
