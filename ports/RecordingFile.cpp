#include "RecordingFile.h"
#include "RecordingLine.h"
#include "base/BoundedFile.h"
#include "base/DiskPath.h"
#include "base/AtomicFile.h"
#include "base/Utf8.h"
#include "platform/Files.h"
#include <cerrno>
#include <cstring>
#include <utility>

namespace RecordingFile
{
namespace
{
juce::String lastError() { return juce::String (std::strerror (errno)); }

// Two commands recording into one file would write over each other, each from its own offset,
// and leave runs of NUL bytes: the first one holds the file until it ends.
const char* const inUse = "in use: another command is recording into it";
bool lockedForUs (int fd) { return Platform::lockFile (fd) == Platform::Lock::held; }

// Whether an open file starts with a recording's header, reading at most a line's limit.
bool startsWithHeader (int fd)
{
    juce::HeapBlock<char> buffer ((size_t) maxLineBytes);
    long long got = 0;
    while (got < maxLineBytes)
    {
        const auto n = Platform::readFileAt (fd, buffer + got, (size_t) (maxLineBytes - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    const auto* end = static_cast<const char*> (std::memchr (buffer.get(), '\n', (size_t) got));
    const auto length = (size_t) (end != nullptr ? end - buffer.get() : got);
    // Strictly and with no NUL, as a replay reads a recording.
    if (! isValidUtf8 (buffer.get(), length) || std::memchr (buffer.get(), 0, length) != nullptr)
        return false;
    RecordingLine::Reader reader;
    RecordingLine::Line header;
    return reader.read (buffer.get(), length, header).wasOk() && header.isHeader;
}
} // namespace

bool sameFile (const juce::File& a, const juce::File& b)
{
    Platform::FileFacts first, second;
    const bool firstExists = Platform::factsOf (a.getFullPathName().toRawUTF8(), first);
    const bool secondExists = Platform::factsOf (b.getFullPathName().toRawUTF8(), second);
    if (firstExists && secondExists)
        return first.isSameFileAs (second);
    // Two names of a file not made yet: where the system would make each.
    juce::File whereA, whereB;
    return ! firstExists && ! secondExists && DiskPath::resolve (a.getFullPathName(), whereA).wasOk()
           && DiskPath::resolve (b.getFullPathName(), whereB).wasOk() && whereA == whereB;
}

Writer::~Writer()
{
    Platform::closeFile (fd);
    if (! started && made != juce::File())
        Platform::removeFile (made.getFullPathName().toRawUTF8());
}

bool Writer::writeLine (const juce::String& line)
{
    if (! std::exchange (started, true) && ! Platform::setFileSize (fd, 0))
        return false;
    if (! AtomicFile::writeAll (fd, line.toRawUTF8(), line.getNumBytesAsUTF8()))
        return false;
    const auto now = juce::Time::getMillisecondCounterHiRes();
    if (now - lastSync < syncIntervalMs)
        return true;
    lastSync = now;
    return Platform::syncFileData (fd);
}

bool Writer::sync() { return ! started || Platform::syncFile (fd); }

namespace
{
juce::Result openOnce (const juce::File& file, std::unique_ptr<Writer>& writer, bool& appeared)
{
    const auto path = file.getFullPathName();
    const auto refuse = [&path] (const juce::String& why) { return juce::Result::fail (path + ": " + why); };
    const juce::String onlyRecordings ("; --record replaces only an earlier recording");

    Platform::FileFacts info;
    if (! Platform::factsOf (path.toRawUTF8(), info))
    {
        if (errno != ENOENT)
            return refuse ("cannot be written (" + lastError() + ")");
        // A link to nothing would make its file wherever it points. A file made since the look
        // (another command recording into it) is looked at again, as any existing file.
        const bool there = Platform::factsOf (path.toRawUTF8(), info, false);
        appeared = there && info.kind != Platform::FileFacts::Kind::link;
        if (there && ! appeared)
            return refuse ("a symbolic link to no file" + onlyRecordings);
        // Locked before its name shows it, so that another command starting now finds it in use.
        const int fd = appeared ? -1 : Platform::createLockedFile (path.toRawUTF8(), 0666);
        const int failure = fd < 0 ? errno : 0;
        appeared = appeared || failure == EEXIST;
        if (fd < 0)
            return refuse (failure == EWOULDBLOCK
                               ? juce::String (inUse)
                               : "cannot be created (" + juce::String (std::strerror (failure)) + ")");
        writer = std::make_unique<Writer> (fd, file);
        return juce::Result::ok();
    }
    if (info.kind != Platform::FileFacts::Kind::regular)
        return refuse (BoundedFile::notRegularFile + onlyRecordings);
    if (AtomicFile::isWriteProtected (path, info.mode))
        return refuse ("write-protected");

    // Non-blocking, so that a FIFO put in its place since the check cannot hold the open.
    const int fd = Platform::openFile (path.toRawUTF8(), Platform::readWrite | Platform::nonBlocking);
    if (fd < 0)
        return refuse ("cannot be written (" + lastError() + ")");
    auto opened = std::make_unique<Writer> (fd, juce::File());
    if (! lockedForUs (fd))
        return refuse (inUse);
    Platform::FileFacts now;
    if (! Platform::factsOf (fd, now) || now.kind != Platform::FileFacts::Kind::regular || ! now.isSameFileAs (info))
        return refuse ("replaced while it was checked");
    if (! startsWithHeader (fd))
        return refuse ("not a recording" + onlyRecordings);
    writer = std::move (opened);
    return juce::Result::ok();
}
} // namespace

juce::Result open (const juce::File& file, std::unique_ptr<Writer>& writer)
{
    bool appeared = false;
    const auto opened = openOnce (file, writer, appeared);
    return appeared ? openOnce (file, writer, appeared) : opened;
}
} // namespace RecordingFile
