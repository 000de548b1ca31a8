// The built veltro-cli started as Windows starts a program, its output into files.

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>
#include <string>

#include <windows.h>

// Blocks until the program ends, with no time limit, and returns its exit code. The result stays
// -1 when an output file can't be opened or the program can't be started, and the running test is
// then marked failed too.
int startCli (const juce::String& commandLine, const juce::File& out, const juce::File& err)
{
    // Started directly: cmd between would read %...% in the words, and is one more process to
    // start and wait for.
    SECURITY_ATTRIBUTES inherited { sizeof (SECURITY_ATTRIBUTES), nullptr, TRUE };
    const auto create = [&] (const juce::File& f) {
        // The handles are inheritable, so the child can write through them. CREATE_ALWAYS empties
        // a file left by an earlier run, and the sharing flags let others open it meanwhile.
        return CreateFileW (f.getFullPathName().toWideCharPointer(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE outHandle = create (out), errHandle = create (err);
    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle (STD_INPUT_HANDLE);
    startup.hStdOutput = outHandle;
    startup.hStdError = errHandle;
    PROCESS_INFORMATION process {};
    // CreateProcessW may write into the command line it is given, so it gets a copy of its own.
    std::wstring line (commandLine.toWideCharPointer());
    int exitCode = -1;
    if (outHandle != INVALID_HANDLE_VALUE && errHandle != INVALID_HANDLE_VALUE
        && CreateProcessW (nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    {
        // Asked before the child has ended, GetExitCodeProcess would give STILL_ACTIVE (259)
        // instead of the real code.
        WaitForSingleObject (process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess (process.hProcess, &code))
            exitCode = (int) code;
        CloseHandle (process.hThread);
        CloseHandle (process.hProcess);
    }
    else
    {
        ADD_FAILURE() << "veltro-cli could not be started (error " << GetLastError() << "): " << commandLine;
    }
    // Reached on both paths: one file may have opened although the other did not.
    for (const HANDLE h : { outHandle, errHandle })
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle (h);
    return exitCode;
}
