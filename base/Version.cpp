/*
 * Returns fixed strings; the version is the VELTRO_VERSION macro.
 */
#include "Version.h"

const char* veltroVersion() { return VELTRO_VERSION; }

const char* veltroCopyright() { return "Copyright (c) Zelvor Audio."; }

const char* veltroLicence() { return "Free software under the GNU GPL, version 3 or later."; }
