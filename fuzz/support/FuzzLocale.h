#pragma once

// The C library's locale for the fuzz targets, which check that no result
// depends on it.
class FuzzLocale
{
public:
    // Switches to a locale with a decimal comma; false (and back to "C") when
    // the system has none (scripts/setup.sh makes de_DE.UTF-8).
    static bool useComma();
    static void useC();
};
