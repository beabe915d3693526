/*
 * Switches the C library's locale between "C" and the first of four German or French locales whose
 * decimal point is a comma, telling stderr only once when none is available.
 */
#include "support/FuzzLocale.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <initializer_list>

bool FuzzLocale::useComma()
{
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        // A locale that loads is not enough; its decimal point must really be a comma.
        if (std::setlocale(LC_ALL, name) && std::strcmp(std::localeconv()->decimal_point, ",") == 0)
            return true;
    }
    static bool told = false;
    if (!told) {
        told = true;
        std::fprintf(stderr, "no locale with a decimal comma: locale independence is not checked\n");
    }
    std::setlocale(LC_ALL, "C");
    return false;
}

void FuzzLocale::useC()
{
    std::setlocale(LC_ALL, "C");
}
