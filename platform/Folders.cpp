/*
 * Falls back to the given folder when the variable is unset or holds a relative path.
 */
#include "Folders.h"

namespace Platform
{
juce::File folderFromVariable (const char* name, const juce::File& fallback)
{
    const auto value = juce::SystemStats::getEnvironmentVariable (name, {});
    return juce::File::isAbsolutePath (value) ? juce::File (value) : fallback;
}
} // namespace Platform
