#pragma once

#include <QString>

// Texts held in a heap block of exactly their size, without the terminating
// zero a QString normally carries: a read one character past the end falls
// outside the block, and the address sanitizer stops there. The blocks live
// until release(), since copies of such a text may share its block.
class ExactText
{
public:
    static QString of(const QString &text);
    static void release();
};
