#pragma once

// The program's version, from the build ("1.11").
const char* veltroVersion();
