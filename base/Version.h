#pragma once

// The program's version, from the build ("1.11").
const char* veltroVersion();

// The maker's line and the licence line, as LICENSE has it: every about box shows both.
const char* veltroCopyright();
const char* veltroLicence();
