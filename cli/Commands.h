#pragma once

#include "Arguments.h"

// The commands' bodies, one a file, as the command table runs them: each reads its options
// and tells its reporter what came of them, and returns the exit code.
CommandRunner dumpCommand;
CommandRunner describeCommand;
CommandRunner sendCommand;
CommandRunner portsCommand;
CommandRunner firmwareDumpCommand;
CommandRunner upgradeCommand;
CommandRunner decodeCommand;
CommandRunner catalogueCommand;
CommandRunner monitorCommand;
CommandRunner scriptCommand;
CommandRunner diffCommand;
CommandRunner helpCommand;
CommandRunner cardCommand;
