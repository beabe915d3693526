/*
 * Keeps two maps and a list in step. m_byName files each object under its name and index.
 * m_byObject maps each object to its position in m_entries, which keeps the order of adding. Names
 * match exactly, case included.
 */
#include "runtime/gui/controlRegistry.h"

#include "runtime/gui/controlRecord.h"

#include <QVariant>

#include <stdexcept>

namespace {
std::string describe(const QString &name, int64_t index)
{
    // The error text is the name alone, or "name(3)" for a set member.
    if (index == controlRecord::noSet)
        return name.toStdString();
    return name.toStdString() + "(" + std::to_string(index) + ")";
}
} // namespace

void controlRegistry::add(const QString &name, int64_t index, QObject *object)
{
    if (!object)
        throw std::invalid_argument("no object to register as " + describe(name, index));
    const auto key = std::make_pair(name, index);
    // Both checks run before anything is inserted, so a rejected add leaves all three unchanged,
    // and one object can't be filed under two names.
    if (m_byName.count(key) || m_byObject.count(object))
        throw std::invalid_argument("control registered twice: " + describe(name, index));
    m_byName.emplace(key, object);
    // The position in m_entries before the push, which locate uses.
    m_byObject.emplace(object, m_entries.size());
    m_entries.push_back({name, index, object});
    // Stored as qlonglong so the property holds the full 64-bit index; a control outside any set
    // gets noSet.
    object->setProperty("Index", QVariant::fromValue<qlonglong>(index));
}

QObject *controlRegistry::find(const QString &name) const
{
    // A plain name is the same as set index noSet.
    return find(name, controlRecord::noSet);
}

QObject *controlRegistry::find(const QString &name, int64_t index) const
{
    const auto it = m_byName.find(std::make_pair(name, index));
    return it == m_byName.end() ? nullptr : it->second;
}

QObject *controlRegistry::get(const QString &name) const
{
    return get(name, controlRecord::noSet);
}

QObject *controlRegistry::get(const QString &name, int64_t index) const
{
    if (QObject *object = find(name, index))
        return object;
    throw std::out_of_range("no control " + describe(name, index));
}

bool controlRegistry::locate(const QObject *object, QString *name, int64_t *index) const
{
    const auto it = m_byObject.find(object);
    if (it == m_byObject.end())
        return false;
    const entry &found = m_entries[it->second];
    if (name)
        *name = found.name;
    if (index)
        *index = found.index;
    return true;
}
