#pragma once

#include "runtime/gui/controlRecord.h"

#include <span>

// The layout of the I2C scan results dialog as data: the window's own values,
// its five controls in creation (and keyboard) order and their four event
// bindings.
class scanResultsForm
{
public:
    struct windowRecord
    {
        int width;
        int height;
        const char *title;
    };

    // Fixed size: the minimum and the maximum are the size itself.
    static constexpr windowRecord window{270, 260, "I2C Scan Results"};

    static std::span<const controlRecord> controls();
    static std::span<const bindingRecord> bindings();
};
