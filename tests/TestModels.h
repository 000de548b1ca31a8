#pragma once

#include "base/KeyboardModels.h"

// A model of the line by the number printed on it, for tests that plug units of several
// models; a number the line lacks fails the test.
inline const KeyboardModel& tevrak (int number)
{
    return keyboardModels.at ((std::size_t) keyboardModelIndexOfNumber (number));
}

// The smallest model number the line does not have, for tests of what is refused.
inline int numberOutsideTheLine()
{
    int number = 1;
    while (keyboardModelIndexOfNumber (number) >= 0)
        ++number;
    return number;
}
