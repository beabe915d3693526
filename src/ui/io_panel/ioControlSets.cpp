/*
 * Keeps one table entry per IO-page control set, built at compile time. Each entry holds the set's
 * name, a factory that makes a member as the set's own type, and a test for whether a control was
 * made as that type. make and isMemberOf both look the name up in the table, and an unknown name
 * gives null or false.
 */
#include "ui/io_panel/ioControlSets.h"

#include <array>

namespace {

struct setEntry
{
    const char *name;
    // Makes member `index` of the set with `parent` as its Qt parent, so the parent owns it.
    QWidget *(*make)(int64_t index, QWidget &parent);
    bool (*isMember)(const QObject &control);
};

// The lambdas capture nothing, so they convert to plain function pointers and the entry can be
// built as a constant expression.
template <class Set> constexpr setEntry entryOf()
{
    return {Set::setName, [](int64_t index, QWidget &parent) -> QWidget * { return new Set(index, &parent); },
            [](const QObject &control) { return dynamic_cast<const Set *>(&control) != nullptr; }};
}

using S = ioControlSets;

// Its length is setCount, so a new set needs both an entry here and a raised count.
constexpr std::array<setEntry, S::setCount> sets{{
    entryOf<S::gpbIOCtrl>(),       entryOf<S::lblIOCtrlStatus>(),   entryOf<S::btnSetHighIO>(),
    entryOf<S::btnSetLowIO>(),     entryOf<S::lblValueUnitsIO>(),   entryOf<S::txtValueIO>(),
    entryOf<S::lblValueTitleIO>(), entryOf<S::btnUpdateValueIO>(),  entryOf<S::sldOutValueIO>(),
    entryOf<S::lblFreqTitleIO>(),  entryOf<S::lblDutyTitleIO>(),    entryOf<S::sldPWMDutyIO>(),
    entryOf<S::sldPWMFreqIO>(),    entryOf<S::lblPWMDutyUnitsIO>(), entryOf<S::lblPWMFreqUnitsIO>(),
    entryOf<S::txtPWMDutyIO>(),    entryOf<S::txtPWMFreqIO>(),      entryOf<S::cboModeIO>(),
    entryOf<S::lblNameIO>(),
}};

const setEntry *find(const QString &set)
{
    // An exact, case-sensitive match on the name; the first equal entry wins.
    for (const setEntry &entry : sets)
        if (set == QLatin1String(entry.name))
            return &entry;
    return nullptr;
}

} // namespace

QWidget *ioControlSets::make(const QString &set, int64_t index, QWidget &parent)
{
    const setEntry *entry = find(set);
    return entry ? entry->make(index, parent) : nullptr;
}

bool ioControlSets::isMemberOf(const QObject &control, const QString &set)
{
    const setEntry *entry = find(set);
    // The test is a dynamic_cast, so a control of the right Qt class that was made some other way
    // is no member.
    return entry && entry->isMember(control);
}
