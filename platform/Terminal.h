#pragma once

// The standard streams, and whether a person reads them.
namespace Platform
{
enum class Stream
{
    input,
    output,
    error
};

bool isTerminal (Stream stream);

// UTF-8 written to a terminal reads right: Windows' console is set to it, Linux's already is.
void useUtf8Output();
} // namespace Platform
