#include "DiskPath.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace DiskPath
{
namespace
{
bool realPath (const std::string& path, std::string& real)
{
    char* found = ::realpath (path.c_str(), nullptr);
    if (found == nullptr)
        return false;
    real = found;
    std::free (found);
    return true;
}

std::string joined (const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool readLink (const std::string& path, std::string& target)
{
    std::string buffer (PATH_MAX, '\0');
    const auto n = ::readlink (path.c_str(), buffer.data(), buffer.size());
    if (n >= 0 && (size_t) n >= buffer.size())
        errno = ENAMETOOLONG;
    if (n <= 0 || (size_t) n >= buffer.size())
        return false;
    target.assign (buffer.data(), (size_t) n);
    return true;
}

juce::Result systemError() { return juce::Result::fail (juce::String (std::strerror (errno))); }

juce::String fromUtf8 (const std::string& s) { return juce::String::fromUTF8 (s.data(), (int) s.size()); }
} // namespace

juce::Result resolve (const juce::String& path, juce::File& resolved)
{
    std::string current = path.toStdString();
    // As the system does, give up on a chain of links that is too long or loops.
    for (int hop = 0; hop < 40; ++hop)
    {
        const auto slash = current.find_last_of ('/');
        const auto folder = slash == std::string::npos ? std::string (".")
                            : slash == 0               ? std::string ("/")
                                                       : current.substr (0, slash);
        const auto name = slash == std::string::npos ? current : current.substr (slash + 1);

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

        const auto candidate = joined (real, name);
        struct stat info = {};
        std::string target;
        if (::lstat (candidate.c_str(), &info) != 0 || ! S_ISLNK (info.st_mode))
        {
            resolved = juce::File (fromUtf8 (candidate));
            return juce::Result::ok();
        }
        if (! readLink (candidate, target))
            return systemError();
        // A relative link is read in the folder the link stands in, not by its spelling.
        current = ! target.empty() && target[0] == '/' ? target : joined (real, target);
    }
    errno = ELOOP;
    return systemError();
}

juce::File fromUser (const juce::File& folder, const juce::String& name)
{
    const auto whole = name.startsWithChar ('/') ? name.toStdString()
                                                 : joined (folder.getFullPathName().toStdString(), name.toStdString());

    // Only a ".." can make the spelling and the disk disagree; the folder it ends is looked up.
    auto last = std::string::npos;
    for (size_t at = whole.find (".."); at != std::string::npos; at = whole.find ("..", at + 1))
        if ((at == 0 || whole[at - 1] == '/') && (at + 2 == whole.size() || whole[at + 2] == '/'))
            last = at + 2;
    if (last == std::string::npos)
        return juce::File (fromUtf8 (whole));

    std::string real;
    if (! realPath (whole.substr (0, last), real))
        return juce::File::createFileWithoutCheckingPath (fromUtf8 (whole)); // the system says why it fails
    return juce::File (fromUtf8 (real + whole.substr (last)));
}
} // namespace DiskPath
