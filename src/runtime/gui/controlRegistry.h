#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// The controls of one window by name, and the members of a control set by name
// and index. The window owns the controls through Qt's parent chain; the registry
// only finds them. A control that belongs to no set is filed under its name and
// controlRecord::noSet.
class controlRegistry
{
public:
    struct entry
    {
        QString name;
        int64_t index;
        QObject *object;
    };

    // Files `object` under name and index and stamps its "Index" property.
    // Throws std::invalid_argument when that name and index are taken or the object is null.
    void add(const QString &name, int64_t index, QObject *object);

    // Null when nothing is filed there.
    QObject *find(const QString &name) const;
    QObject *find(const QString &name, int64_t index) const;

    // Like find, but a miss throws std::out_of_range naming what was asked for.
    QObject *get(const QString &name) const;
    QObject *get(const QString &name, int64_t index) const;

    // The name and index `object` is filed under; false when it is not registered.
    bool locate(const QObject *object, QString *name, int64_t *index) const;

    // Every registration, in the order of adding.
    const std::vector<entry> &entries() const { return m_entries; }
    size_t size() const { return m_entries.size(); }

private:
    std::map<std::pair<QString, int64_t>, QObject *> m_byName;
    std::map<const QObject *, size_t> m_byObject;
    std::vector<entry> m_entries;
};
