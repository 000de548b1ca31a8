#include "DiskPath.h"
#include "platform/Files.h"
#include <cerrno>
#include <cstring>
#include <string>

namespace DiskPath
{
namespace
{
using Platform::joinPath;
using Platform::readLink;
using Platform::realPath;

juce::Result systemError() { return juce::Result::fail (juce::String (std::strerror (errno))); }

juce::String fromUtf8 (const std::string& s) { return juce::String::fromUTF8 (s.data(), (int) s.size()); }
} // namespace

juce::Result resolve (const juce::String& path, juce::File& resolved)
{
    std::string current = path.toStdString();
    // As the system does, give up on a chain of links that is too long or loops.
    for (int hop = 0; hop < 40; ++hop)
    {
        std::string folder, name;
        Platform::splitPath (current, folder, name);

        std::string real;
        if (name.empty() || name == "." || name == "..")
        {
            if (! realPath (current, real))
                return systemError();
            resolved = juce::File (fromUtf8 (real));
            return juce::Result::ok();
        }
        if (! realPath (folder, real))
            return systemError();

        const auto candidate = joinPath (real, name);
        Platform::FileFacts info;
        std::string target;
        if (! Platform::factsOf (candidate.c_str(), info, false) || info.kind != Platform::FileFacts::Kind::link)
        {
            resolved = juce::File (fromUtf8 (candidate));
            return juce::Result::ok();
        }
        if (! readLink (candidate, target))
            return systemError();
        // A relative link is read in the folder the link stands in, not by its spelling.
        current = Platform::isFullPath (target) ? target : joinPath (real, target);
    }
    errno = ELOOP;
    return systemError();
}

juce::File fromUser (const juce::File& folder, const juce::String& name)
{
    const auto whole = Platform::isFullPath (name.toStdString())
                           ? name.toStdString()
                           : joinPath (folder.getFullPathName().toStdString(), name.toStdString());

    // Only a ".." can make the spelling and the disk disagree; the folder it ends is looked up.
    auto last = std::string::npos;
    for (size_t at = whole.find (".."); at != std::string::npos; at = whole.find ("..", at + 1))
        if ((at == 0 || Platform::isSeparator (whole[at - 1]))
            && (at + 2 == whole.size() || Platform::isSeparator (whole[at + 2])))
            last = at + 2;
    if (last == std::string::npos)
        return juce::File (fromUtf8 (whole));

    std::string real;
    if (! realPath (whole.substr (0, last), real))
        return juce::File::createFileWithoutCheckingPath (fromUtf8 (whole)); // the system says why it fails
    return juce::File (fromUtf8 (real + whole.substr (last)));
}
} // namespace DiskPath
