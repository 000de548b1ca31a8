#pragma once

// A benchmark's view of start-up: with VELTRO_STARTUP_PROBE=1 in the environment, a program
// prints on standard output, once, when its main window is first painted, the monotonic clock
// in nanoseconds and its resident memory in KiB ("painted NS RSS"), and then quits.
namespace StartupProbe
{
// True once, at the first call, when the probe is asked for: the caller then quits.
bool reportFirstPaint();

// The monotonic clock, as the report gives it.
long long monotonicNanoseconds();

// This process's resident memory in KiB; 0 when unknown.
long long residentKiB();
} // namespace StartupProbe
