#pragma once

#include "base/KeyboardModels.h"
#include <juce_core/juce_core.h>
#include <iosfwd>

// The wizard's Connect, Enter, Activate, Load and Upgrade steps without dialogs.
struct UpgradeRequest
{
    int productId = defaultKeyboardModel.productId;
    juce::String portName;   // empty: the one unit that is connected
    juce::File firmwareFile; // used unless fromServer
    bool fromServer = false;
    bool assumeYes = false;   // answer the wizard's questions with yes
    bool interactive = false; // a terminal: progress bar, and questions may be asked
};

// Returns the exit code: 0 only when the transfer succeeded.
int runUpgrade (const UpgradeRequest& request, std::ostream& out, std::ostream& err, std::istream& in);

// Prints the server's usable versions for the product; the exit code.
int runCatalogue (int productId, std::ostream& out, std::ostream& err);
