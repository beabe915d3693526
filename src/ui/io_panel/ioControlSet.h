#pragma once

#include <QSlider>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <type_traits>

// The class of one control set of the "IO" page: a runtime control (`Base`) that
// carries the pin it belongs to as its `Index`. Each set is its own type (the
// set's name is part of it), so a handler can tell the members of its own set
// from any other control. The set types themselves are named in ioControlSets.
template <const char *SetName, class Base> class ioControlSet : public Base
{
public:
    static constexpr const char *setName = SetName;

    // The member of pin `index` (0 to 4): the form makes every member this way.
    ioControlSet(int64_t index, QWidget *parent) : Base(parent)
    {
        this->setProperty("Index", QVariant::fromValue<qlonglong>(index));
        if constexpr (std::is_base_of_v<QSlider, Base>)
            this->setOrientation(Qt::Horizontal);
    }
    // A member 0 on its own; the form never uses it.
    explicit ioControlSet(QWidget *parent = nullptr) : ioControlSet(0, parent) {}

    int64_t Index() const { return this->property("Index").toLongLong(); }
};
