// The built program in a real window on a private X server, as a user would start it.

#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <cmath>

namespace RealWindow
{
inline int shell (const juce::String& command) { return WEXITSTATUS (std::system (command.toRawUTF8())); }

inline juce::String capture (const juce::String& command)
{
    juce::String output;
    if (auto* pipe = popen (command.toRawUTF8(), "r"))
    {
        char buffer[512];
        while (fgets (buffer, sizeof (buffer), pipe) != nullptr)
            output << buffer;
        pclose (pipe);
    }
    return output.trim();
}

inline bool waitUntil (std::function<bool()> condition, int timeoutMs = 15000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (100);
    }
    return true;
}

inline bool isRunning (int pid)
{
    return pid > 0 && kill (pid, 0) == 0 && shell ("ps -o stat= -p " + juce::String (pid) + " | grep -qv Z") == 0;
}

inline const juce::File screenshotFolder { juce::String (VELTRO_BUILD_DIR) + "/screenshots" };
} // namespace RealWindow

using namespace RealWindow;

class RealWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        display = startDisplay ("-noreset", xvfbPid);
        ASSERT_TRUE (display.isNotEmpty());
        internAtoms (display);
    }

    // A private X server on a display number nobody uses (Xvfb picks it and says it once it
    // answers): one chosen here could be another's, whose windows the test would then meet.
    static juce::String startDisplay (const juce::String& options, int& pid)
    {
        const auto numberFile = juce::File::createTempFile ("veltro-display");
        pid = capture ("Xvfb -displayfd 4 -screen 0 1280x800x24 -nolisten tcp " + options + " 4>"
                       + numberFile.getFullPathName().quoted() + " </dev/null >/dev/null 2>&1 & echo $!")
                  .getIntValue();
        const bool said = waitUntil ([&] { return numberFile.loadFileAsString().endsWithChar ('\n'); });
        const auto number = numberFile.loadFileAsString().trim();
        numberFile.deleteFile();
        return said && number.containsOnly ("0123456789") ? ":" + number : juce::String();
    }

    // Without a window manager nobody interns these; JUCE expects them to exist.
    static void internAtoms (const juce::String& server)
    {
        for (auto* atom : { "WM_PROTOCOLS",
                            "WM_DELETE_WINDOW",
                            "WM_STATE",
                            "WM_TAKE_FOCUS",
                            "_NET_WM_WINDOW_TYPE",
                            "_NET_WM_WINDOW_TYPE_NORMAL",
                            "_NET_WM_WINDOW_TYPE_DIALOG",
                            "_NET_WM_STATE",
                            "_NET_WM_STATE_HIDDEN",
                            "_NET_WM_STATE_MODAL",
                            "_NET_WM_STATE_SKIP_TASKBAR",
                            "_NET_WM_PING",
                            "_NET_WM_PID",
                            "_NET_WM_NAME",
                            "_NET_WM_ICON",
                            "_NET_ACTIVE_WINDOW",
                            "_NET_SUPPORTED",
                            "_NET_FRAME_EXTENTS",
                            "_MOTIF_WM_HINTS",
                            "UTF8_STRING" })
            shell ("DISPLAY=" + server + " xprop -root -set " + atom + " '' >/dev/null 2>&1");
    }

    static void TearDownTestSuite()
    {
        if (xvfbPid > 0)
            kill (xvfbPid, SIGTERM);
    }

    void SetUp() override
    {
        home = juce::File::createTempFile ("veltro-home");
        home.createDirectory();
        runtimeFolder = home.getChildFile ("run");
        ::mkdir (runtimeFolder.getFullPathName().toRawUTF8(), 0700);
        screenshotFolder.createDirectory();
    }

    void TearDown() override
    {
        if (isRunning (appPid))
            kill (appPid, SIGKILL);
        // Its windows must be gone before the next test looks for windows of the same titles.
        waitUntil (
            [this] {
                return ! isRunning (appPid)
                       && capture ("DISPLAY=" + display + " xdotool search --name . 2>/dev/null").isEmpty();
            },
            5000);
        home.deleteRecursively();
    }

    // The program's own folders all inside the test's home, so that nothing of the machine's
    // user (a running copy, a session) takes part.
    juce::String env() const
    {
        return "HOME=" + home.getFullPathName().quoted()
               + " XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName().quoted()
               + " XDG_CACHE_HOME=" + home.getChildFile (".cache").getFullPathName().quoted()
               + " XDG_RUNTIME_DIR=" + runtimeFolder.getFullPathName().quoted()
               + " DISPLAY=" + (displayOverride.isNotEmpty() ? displayOverride : display) + " ";
    }

    // Starts the program in the background; its standard error goes to errors when given.
    int startProgram (const juce::String& argument = {}, const juce::File& errors = {})
    {
        return capture (env() + juce::String (VELTRO_APP_PATH).quoted()
                        + (argument.isEmpty() ? juce::String() : " " + argument.quoted()) + " >/dev/null 2>"
                        + (errors == juce::File() ? juce::String ("&1") : errors.getFullPathName().quoted())
                        + " & echo $!")
            .getIntValue();
    }

    // Quits with Escape; the session then holds what the program showed.
    bool quitWithEscape (const juce::String& window)
    {
        for (int attempt = 0; attempt < 8; ++attempt)
        {
            key (window, "Escape");
            if (waitUntil ([this] { return ! isRunning (appPid); }, 2000))
                return true;
        }
        return false;
    }

    // The session's User Defined map, as the program wrote it at its quit.
    juce::String savedModes()
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
        juce::PropertiesFile properties (settingsFile(), options);
        const auto modes = properties.getXmlValue ("modes");
        return modes != nullptr ? modes->toString() : juce::String();
    }

    // The modes whose maps hold the marked control (controller 99), and the selected mode,
    // from the session file as the program wrote it.
    struct SavedSession
    {
        juce::StringArray markedModes;
        juce::String selectedMode;
    };
    SavedSession savedSession()
    {
        SavedSession saved;
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
        juce::PropertiesFile properties (settingsFile(), options);
        if (const auto modes = properties.getXmlValue ("modes"))
        {
            saved.selectedMode = modes->getStringAttribute ("current");
            for (const auto* map : modes->getChildIterator())
                if (map->toString().contains ("value=\"99\""))
                    saved.markedModes.add (map->getStringAttribute ("mode"));
        }
        return saved;
    }

    // A mapping (User Defined unless named) whose first button sends controller 99, which no
    // factory mode does.
    juce::File markedMapping (const juce::String& name, const juce::String& mode = "User Defined")
    {
        const auto file = home.getChildFile ("./" + name); // "./": a "~" in the name is a letter
        file.replaceWithText ("<map mode=\"" + mode
                              + "\"><controls><control id=\"1\" type=\"cc\" chan=\"5\" "
                                "value=\"99\"/></controls></map>");
        return file;
    }

    juce::StringArray windowsNamed (const juce::String& title) const
    {
        juce::StringArray ids;
        ids.addLines (capture ("DISPLAY=" + display + " xdotool search --name '^" + title + "$' 2>/dev/null"));
        ids.removeEmptyStrings();
        return ids;
    }

    juce::String waitForWindow (const juce::String& title, int timeoutMs = 15000) const
    {
        juce::String id;
        waitUntil (
            [&] {
                id = windowsNamed (title)[0];
                return id.isNotEmpty();
            },
            timeoutMs);
        return id;
    }

    // Repeats an action until a window with the title shows up: a program that has just
    // mapped its window (slower under the sanitizers) may not take input yet.
    juce::String actUntilWindow (std::function<void()> action, const juce::String& title) const
    {
        for (int attempt = 0; attempt < 8; ++attempt)
        {
            action();
            const auto id = waitForWindow (title, 2000);
            if (id.isNotEmpty())
                return id;
        }
        return {};
    }

    // Opens JUCE's own file chooser (no native one here) by an action, types the file's name
    // into its "file:" box at (300, 436) and clicks its confirm button at (545, 476); true
    // once the chooser has closed.
    bool chooseInJucesChooser (std::function<void()> open, const juce::String& title, const juce::File& file) const
    {
        const auto chooser = actUntilWindow (open, title);
        if (chooser.isEmpty())
            return false;
        juce::Thread::sleep (300);
        click (chooser, 300, 436);
        shell ("DISPLAY=" + display + " xdotool type --window " + chooser + " " + file.getFullPathName().quoted());
        click (chooser, 545, 476);
        return waitUntil ([&] { return windowsNamed (title).isEmpty(); }, 5000);
    }

    void key (const juce::String& window, const juce::String& keyName) const
    {
        // A key that closes the focused window can leave xdotool failing before its release,
        // and the key held down then repeats into the next program on this display.
        shell ("DISPLAY=" + display + " xdotool key --window " + window + " " + keyName
               + " 2>/dev/null; DISPLAY=" + display + " xdotool keyup " + keyName);
    }

    void click (const juce::String& window, int x, int y) const
    {
        shell ("DISPLAY=" + display + " xdotool mousemove --window " + window + " " + juce::String (x) + " "
               + juce::String (y) + " click 1");
    }

    void screenshot (const juce::String& window, const juce::String& name) const
    {
        shell ("DISPLAY=" + display + " import -window " + window + " "
               + screenshotFolder.getChildFile (name).getFullPathName().quoted());
    }

    juce::Point<int> sizeOf (const juce::String& window) const
    {
        const auto info = capture ("DISPLAY=" + display + " xwininfo -id " + window);
        auto value = [&info] (const char* field) {
            return info.fromFirstOccurrenceOf (field, false, false)
                .upToFirstOccurrenceOf ("\n", false, false)
                .trim()
                .getIntValue();
        };
        return { value ("Width:"), value ("Height:") };
    }

    // Starts the program; its main window, or empty when none shows up. What the program
    // prints on standard error is kept in errors when given.
    juce::String startMainWindow (const juce::File& errors = {})
    {
        appPid = startProgram ({}, errors);
        return waitForWindow ("Tevrak X Veltro V1.11");
    }

    // Starts the program and opens the firmware wizard from its button, through the warning.
    juce::String openWizard()
    {
        const auto window = startMainWindow();
        if (window.isEmpty())
            return {};
        juce::Thread::sleep (300);

        // The "Firmware Upgrade" button sits at (65, 456), 94 x 23.
        const auto warning = actUntilWindow ([&] { click (window, 112, 467); }, "Firmware Upgrader about to start");
        if (warning.isEmpty())
            return {};
        const auto wizard = actUntilWindow ([&] { key (warning, "Return"); }, "FIRMWARE UPGRADE");
        shell ("DISPLAY=" + display + " xdotool keyup --window " + warning + " Return");
        return wizard;
    }

    // The user's own settings file, which holds the session.
    juce::File settingsFile() const { return home.getChildFile (".config/ZelvorAudio/Tevx/Tevx.conf"); }

    static inline juce::String display;
    static inline int xvfbPid = 0;
    juce::File home, runtimeFolder;
    juce::String displayOverride; // a test's own display, where it has one
    int appPid = 0;
};
