/*
 * Returns the version string that the build defines as VELTRO_VERSION.
 */
#include "Version.h"

const char* veltroVersion() { return VELTRO_VERSION; }
