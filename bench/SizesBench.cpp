// Times each reader of outside bytes, and each writer of text whose size comes from outside,
// at two sizes ten times apart, and prints the ratio of the times (target: at most 15, so
// that the work follows the size and never its square).

#include "base/Json.h"
#include "cli/Arguments.h"
#include "cli/Reporter.h"
#include "base/PrintableText.h"
#include "emulator/ReplayedUnit.h"
#include "model/MappingFile.h"
#include "ports/VirtualMidiPorts.h"
#include "script/Script.h"
#include "upgrader/FirmwareImage.h"
#include "upgrader/FirmwareServer.h"
#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>

namespace
{
// The best of a few runs: the machine is shared, and the least disturbed run is the work's own.
double bestMs (const std::function<void()>& work)
{
    // Above what a run can take, so the first run replaces it.
    double best = 1e300;
    for (int run = 0; run < 3; ++run)
    {
        // The clock is read anew for each run, and only the work is inside it: whatever the caller
        // built beforehand is not counted.
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min (best,
                         std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

std::string repeated (const std::string& piece, size_t times)
{
    // Room for the whole result is taken first, so that appending never moves what is already
    // there, even at the tens-fold size.
    std::string out;
    out.reserve (piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The length is passed along, so the end of the text does not depend on a terminating null. The
// cast to int holds for these inputs, which stay far below 2 GB.
juce::String text (const std::string& s) { return juce::String::fromUTF8 (s.data(), (int) s.size()); }

// One row of the table. Calling make builds an input of the given number of units and returns the
// work to time on it, so the cost of building stays out of the figures. The returned function
// holds its input by value, since it runs after make has returned.
struct Case
{
    const char* name;
    size_t smallUnits; // the larger run has ten times as many
    std::function<std::function<void()> (size_t units)> make;
};

// Both sizes of a case write to the same name, so the larger content replaces the smaller. That
// works because main finishes timing the small run before it makes the large one.
juce::File scratchFile (const juce::String& name, const std::string& content)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
    file.replaceWithData (content.data(), content.size());
    return file;
}

// A catalogue of n entries for the product pid, and one for a Tevrak 3, read for a Tevrak 3.
std::function<void()> readCatalogue (size_t n, const std::string& pid)
{
    // Entries differ in their pid alone, so the two catalogue cases compare inputs of equal
    // length.
    const auto entry = [] (const std::string& product) {
        return "<firmware pid=\"" + product + "\" name=\"One\" version=\"1\" fw=\"t/a.bin\"/>";
    };
    // The entry for 147 comes last, after the n others. With pid "148" the reader has to pass all
    // n entries of another product before it meets the one for 147.
    const auto body = "<firmwares>" + repeated (entry (pid), n) + entry ("147") + "</firmwares>";
    return [body] {
        juce::ValueTree list;
        (void) zelvor::parseFirmwareList (juce::MemoryBlock (body.data(), body.size()), 147, list);
    };
}

const Case cases[] = {
    { "printable text of a name with escapes", 10000,
      [] (size_t n) {
          // Two characters a unit, a letter and an escape character: 20 000 characters in the
          // small run and 200 000 in the large.
          const auto input = text (repeated ("a\x1b", n));
          return std::function<void()> ([input] { (void) printableText (input); });
      } },
    { "JSON string with escapes", 10000,
      [] (size_t n) {
          // Both characters of a unit, the quote and the tab, must be escaped in JSON, so no part
          // of the input can be copied as it is.
          const auto input = text (repeated ("\"\t", n));
          return std::function<void()> ([input] { (void) Json::quoted (input); });
      } },
    { "mapping file with long attributes", 8000,
      [] (size_t n) {
          const auto file = scratchFile ("veltro-bench-map.veltro",
                                         "<map mode=\"Cubase\" name=\"" + repeated ("x", n) + "\"><controls/></map>");
          // Only the file's path is captured, so each run opens and reads the file again, and that
          // time is part of the figure.
          return std::function<void()> ([file] { (void) MappingFile::readMapTree (file); });
      } },
    { "firmware catalogue of many entries", 800, [] (size_t n) { return readCatalogue (n, "147"); } },
    { "firmware catalogue of other models' entries", 800, [] (size_t n) { return readCatalogue (n, "148"); } },
    { "firmware image checked and summed", 200000,
      [] (size_t n) {
          // Left uninitialised, because the loop below writes every byte.
          juce::MemoryBlock image (n, false);
          for (size_t i = 0; i < n; ++i)
              static_cast<juce::uint8*> (image.getData())[i] = (juce::uint8) (i * 7 + 1);
          // The check and the facts are timed together, so the ratio is that of their sum.
          return std::function<void()> ([image] {
              (void) zelvor::FirmwareImage::checkNotText ("tevrak_3x_fw.bin", image);
              (void) zelvor::FirmwareImage::factsOf ("tevrak_3x_fw.bin", image);
          });
      } },
    { "command line refused for a long --mode", 10000,
      [] (size_t n) {
          const juce::StringArray args { "--mode", text (repeated ("x", n)) };
          return std::function<void()> ([args] {
              Options options;
              // The error the parser leaves here is the text written below, into a stream in
              // memory, so that no terminal's speed enters the time.
              juce::String error;
              (void) parseArguments (args, *findCommand ("dump"), options, error);
              std::ostringstream wrapped;
              wrapDiagnostics (wrapped, 80);
              writeDiagnostic (wrapped, error);
          });
      } },
    { "recording of many messages", 5000,
      [] (size_t n) {
          const auto file = scratchFile (
              "veltro-bench.jsonl",
              "{\"format\":\"veltro-recording\",\"version\":1}\n"
                  + repeated ("{\"t\":1,\"event\":\"received\",\"port\":\"Tevrak 3X MIDI\",\"bytes\":[144,60,100]}\n",
                              n));
          // The constructor is what is timed: the unit is given the file there and is destroyed as
          // the run ends.
          return std::function<void()> ([file] {
              VirtualMidiPorts ports;
              juce::Result loaded = juce::Result::ok();
              ReplayedUnit unit (ports, file, false, loaded);
          });
      } },
    { "script source of many forms", 2000,
      [] (size_t n) {
          const auto source = text (repeated ("(define x \"a string\") ", n));
          return std::function<void()> ([source] {
              // A new interpreter for each run, so that no run starts with the definitions of the
              // one before.
              Script::Interpreter interpreter (Script::Limits {});
              (void) interpreter.run (source);
          });
      } },
};
} // namespace

int main()
{
    std::printf ("%-42s %12s %12s %8s\n", "reader or writer", "small (ms)", "10x (ms)", "ratio");
    // Work that follows the size gives a ratio near 10, work that follows its square one near 100.
    // For example, 2 ms and 24 ms print 12.0, and 2 ms and 200 ms print 100.0 and are marked. The
    // mark is only printed: the exit status stays 0.
    for (const auto& c : cases)
    {
        const auto small = bestMs (c.make (c.smallUnits));
        const auto large = bestMs (c.make (c.smallUnits * 10));
        std::printf ("%-42s %12.2f %12.2f %8.1f%s\n", c.name, small, large, large / small,
                     large / small > 15 ? "  over 15" : "");
        std::fflush (stdout);
    }

    // A long recording, read as a replay reads it before it plays: megabytes a second.
    {
        std::string body = "{\"format\":\"veltro-recording\",\"version\":1}\n";
        const std::string line =
            "{\"t\":1234.5,\"event\":\"received\",\"port\":\"Tevrak 3X MIDI\",\"bytes\":[176,7,100]}\n";
        // The loop stops at the first line that reaches 50 000 000 bytes, so the body can pass
        // that by less than one line, which the extra room covers.
        body.reserve (50'000'000 + line.size());
        while (body.size() < 50'000'000)
            body += line;
        const auto file = scratchFile ("veltro-bench-50mb.jsonl", body);
        // The file can be captured by reference here, since bestMs has finished with the work when
        // it returns.
        const auto ms = bestMs ([&file] {
            VirtualMidiPorts ports;
            juce::Result loaded = juce::Result::ok();
            ReplayedUnit unit (ports, file, false, loaded);
        });
        // Megabytes are of a million bytes: 50 MB read in 160 ms print as 312.5 MB/s.
        std::printf ("\n%-42s %12.1f MB/s (target: 300 or more)\n", "reading a 50 MB recording",
                     (double) body.size() / 1e6 / (ms / 1000.0));
        file.deleteFile();
    }
    return 0;
}
