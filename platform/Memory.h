#pragma once

// The memory this process holds, for the benchmarks and the start-up probe. Its own files
// need nothing but the system, so that a program without JUCE can build them in.
namespace Platform
{
// Resident memory now, and the most this process has held, in KiB.
long long residentKiB();
long long peakResidentKiB();
} // namespace Platform
