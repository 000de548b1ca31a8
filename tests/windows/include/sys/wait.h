// Windows has no such header: what the tests take from it stands in PosixStandIns.h.
#pragma once
#include "../../PosixStandIns.h"
