#include "AtomicFile.h"
#include "DiskPath.h"
#include "platform/Files.h"
#include "platform/Signals.h"
#include <array>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <random>
#include <cstring>

namespace AtomicFile
{
namespace
{
// The temporary files of the writes under way, where a signal handler can reach them.
struct Unfinished
{
    enum State : int
    {
        free,
        claimed,
        listed
    };
    std::atomic<int> state { free };
    char path[4096] {}; // PATH_MAX on Linux
};
std::array<Unfinished, 8> unfinished;

void endAfterRemoving (int number)
{
    const int interruptedErrno = errno; // a handler leaves errno as it found it
    removeUnfinished();
    Platform::endBySignal (number);
    errno = interruptedErrno;
}

void removeOnEndingSignals()
{
    static std::once_flag once;
    std::call_once (once, [] { Platform::handleEndingSignalsLeftToDefault (endAfterRemoving); });
}

// A temporary file of one write, listed before it is made and until it is gone: a signal that
// comes while the system makes the file (which can wait on the disk's journal) finds it listed.
class TemporaryBeside final
{
public:
    // Makes the file, with a random name beside the target and no access for others yet.
    explicit TemporaryBeside (const juce::File& target)
    {
        for (auto& entry : unfinished)
        {
            int expected = Unfinished::free;
            if (entry.state.compare_exchange_strong (expected, Unfinished::claimed))
            {
                slot = &entry;
                break;
            }
        }
        const auto stem = target.getSiblingFile ("." + target.getFileName() + ".").getFullPathName().toStdString();
        std::random_device random;
        static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
        {
            path = stem;
            for (int i = 0; i < 6; ++i)
                path += letters[random() % (sizeof (letters) - 1)];
            Platform::FileFacts existing;
            if (Platform::factsOf (path.c_str(), existing, false))
                continue; // another's file, never to be listed
            list();
            fd = Platform::openFile (path.c_str(),
                                     Platform::readWrite | Platform::create | Platform::exclusive | Platform::noFollow);
            if (fd < 0)
            {
                unlist();
                if (errno != EEXIST)
                    break;
            }
        }
    }

    ~TemporaryBeside()
    {
        if (fd >= 0)
            Platform::closeFile (fd);
        if (! kept)
            Platform::removeFile (path.c_str());
        unlist();
        if (slot != nullptr)
            slot->state = Unfinished::free;
    }

    // Written to after the file was made: the descriptor, closed here; false when it fails.
    int descriptor() const { return fd; }
    bool close()
    {
        const bool closed = Platform::closeFile (fd);
        fd = -1;
        return closed;
    }
    // Renamed over the target, or left on purpose: no longer removed.
    void keep()
    {
        unlist();
        kept = true;
    }
    const std::string& getPath() const { return path; }

private:
    void list()
    {
        if (slot != nullptr && path.size() < sizeof (Unfinished::path))
        {
            std::memcpy (slot->path, path.c_str(), path.size() + 1);
            slot->state = Unfinished::listed;
        }
    }
    void unlist()
    {
        if (slot != nullptr)
            slot->state = Unfinished::claimed;
    }

    Unfinished* slot = nullptr;
    std::string path;
    int fd = -1;
    bool kept = false;
    JUCE_DECLARE_NON_COPYABLE (TemporaryBeside)
};

juce::Result failure (const juce::File& file, const juce::String& what)
{
    return juce::Result::fail (file.getFullPathName() + ": " + what);
}

juce::String lastError() { return juce::String (std::strerror (errno)); }

// Writes the whole content into an existing file, for files whose other names must see it.
bool writeInPlace (const juce::File& target, const char* data, size_t numBytes)
{
    const int fd = Platform::openFile (target.getFullPathName().toRawUTF8(), Platform::writeOnly | Platform::noFollow);
    if (fd < 0)
        return false;
    // Reserving the room first means the write below cannot stop half way for a full disk.
    bool ok = numBytes == 0 || Platform::reserveFileSize (fd, (juce::int64) numBytes);
    ok = ok && writeAll (fd, data, numBytes) && Platform::setFileSize (fd, (juce::int64) numBytes)
         && Platform::syncFile (fd);
    return Platform::closeFile (fd) && ok;
}

} // namespace

void removeUnfinished() noexcept
{
    for (auto& entry : unfinished)
        if (entry.state.load() == Unfinished::listed)
            Platform::removeFile (entry.path);
}

bool writeAll (int fd, const char* data, size_t numBytes)
{
    while (numBytes > 0)
    {
        const auto n = Platform::writeFile (fd, data, numBytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        numBytes -= (size_t) n;
    }
    return true;
}

bool isWriteProtected (const juce::String& path, unsigned int mode)
{
    return (mode & Platform::anyoneMayWrite) == 0 || ! Platform::mayWrite (path.toRawUTF8());
}

juce::Result write (const juce::File& file, const void* data, size_t numBytes, int newFileMode)
{
    // The file the system would open: a link is followed where it stands.
    juce::File target;
    if (const auto resolved = DiskPath::resolve (file.getFullPathName(), target); resolved.failed())
        return failure (file, "cannot create a file in its folder (" + resolved.getErrorMessage() + ")");
    const auto targetPath = target.getFullPathName();

    Platform::FileFacts existing;
    const bool replacing = Platform::factsOf (targetPath.toRawUTF8(), existing, false);
    if (replacing && existing.kind != Platform::FileFacts::Kind::regular)
        return failure (file, "not a regular file");
    if (replacing && isWriteProtected (targetPath, existing.mode))
        return failure (file, "write-protected");

    const auto folder = target.getParentDirectory();
    removeOnEndingSignals();
    TemporaryBeside temp (target);
    const int fd = temp.descriptor();
    if (fd < 0)
        return failure (file, "cannot create a file in its folder (" + lastError() + ")");

    const auto mode = replacing ? existing.mode : ((unsigned int) newFileMode & ~Platform::currentUmask());
    // The reason is the one of the call that failed.
    bool ok = writeAll (fd, static_cast<const char*> (data), numBytes) && Platform::setFileMode (fd, mode)
              && Platform::syncFile (fd);
    const auto error = ok ? juce::String() : lastError();
    if (! temp.close() && ok)
        return failure (file, "could not write the whole content (" + lastError() + ")");
    if (! ok)
        return failure (file, "could not write the whole content (" + error + ")");

    if (replacing && existing.links > 1)
    {
        if (! writeInPlace (target, static_cast<const char*> (data), numBytes))
        {
            temp.keep(); // the new content stays whole beside the file
            return failure (file, "could not write in place; the new content is in "
                                      + juce::String::fromUTF8 (temp.getPath().c_str()));
        }
        return juce::Result::ok();
    }

    if (! Platform::replaceFile (temp.getPath().c_str(), targetPath.toRawUTF8()))
        return failure (file, "could not replace the file (" + lastError() + ")");
    temp.keep(); // renamed: nothing left to remove
    Platform::syncFolder (folder.getFullPathName().toRawUTF8());
    return juce::Result::ok();
}
} // namespace AtomicFile
