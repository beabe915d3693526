#pragma once

#include "runtime/gui/controlRecord.h"

#include <QString>

#include <functional>
#include <span>

class QObject;
class QWidget;
class anchorLayout;
class controlRegistry;

// Builds a window's controls from its form table. For each record, in order: make
// the control inside its container (which must already exist), register it, give
// it every start value of its record, anchor it, and only then bind its events, so
// no start value reaches a handler. Finally the keyboard order of each container
// follows the records' tab indexes. Any failure (an unknown container, a missing
// handler, an event the control cannot raise) throws std::runtime_error and stops
// the build.
class formBuilder
{
public:
    // A bound handler: receives the sender and, for KeyDown, the key; its result
    // (true: swallow the key) counts for KeyDown only.
    using handler = std::function<bool(QObject &sender, const QString &key)>;
    // What fires a handler for one event of one control.
    using fire = std::function<bool(const QString &key)>;

    struct hooks
    {
        // Makes the kinds the builder does not make itself (NumberField).
        std::function<QObject *(const controlRecord &record, QWidget &container)> make;
        // Makes a member of a control set as the set's own class, derived from the
        // record's kind; null leaves it to the builder.
        std::function<QObject *(const controlRecord &record, QWidget &container)> makeMember;
        // Binds the events of those kinds; returns false when it cannot.
        std::function<bool(QObject &control, eventKind event, fire fire)> bind;
        // The handler of a binding by its name; an empty function when there is none.
        std::function<handler(const QString &name)> resolve;
    };

    formBuilder(QWidget &content, controlRegistry &registry, anchorLayout &layout, hooks hooks);

    void build(std::span<const controlRecord> controls, std::span<const bindingRecord> bindings);

    // Start values of a record, as the builder gives them; also usable on their own.
    static void applyValues(QObject &control, const controlRecord &record);

private:
    struct placement
    {
        QWidget *parent;     // the widget that holds the control
        QWidget *anchoredTo; // what its anchors refer to: the content, a group box or the tab panel
        int page;            // page of the tab panel, -1 none
    };
    placement placementOf(const controlRecord &record);
    QObject *make(const controlRecord &record, QWidget &container);
    void bindEvent(QObject &control, const bindingRecord &binding, const handler &handler);
    void chainTabOrder();

    QWidget &m_content;
    controlRegistry &m_registry;
    anchorLayout &m_layout;
    hooks m_hooks;
    struct tabStop
    {
        QWidget *container;
        int64_t tabIndex;
        QWidget *widget;
    };
    std::vector<tabStop> m_tabStops;
};
