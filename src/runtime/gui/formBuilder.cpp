/*
 * Turns a window's table of control records into live Qt objects. build takes each record in
 * order. placementOf finds its container in the registry, so containers must come first. make
 * creates the object under that container, the registry files it and applyValues sets its start
 * values. Visual controls then go to the anchor layout and the tab list, and only after that does
 * bindEvent connect their events. Hooks supply what this code can't make or connect itself, and
 * tab order and layout run once at the end.
 */
#include "runtime/gui/formBuilder.h"

#include "runtime/Serial.h"
#include "runtime/Timer.h"
#include "runtime/gui/anchorLayout.h"
#include "runtime/gui/comboBox.h"
#include "runtime/gui/controlRegistry.h"
#include "runtime/gui/listBox.h"
#include "runtime/gui/tabPanel.h"
#include "runtime/gui/textArea.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {
[[noreturn]] void fail(const std::string &what)
{
    // Every failure throws std::runtime_error with a "form: " prefix, and nothing here catches it,
    // so a bad record ends the build partway through.
    throw std::runtime_error("form: " + what);
}

QStringList items(const char *text)
{
    const QString all = QString::fromUtf8(text);
    // Items are separated by CR LF: "A\r\nB" gives "A" and "B". Empty text gives no item, where
    // split would give one empty item.
    return all.isEmpty() ? QStringList() : all.split(QStringLiteral("\r\n"));
}

Qt::Alignment alignment(textAlign align)
{
    switch (align) {
    case textAlign::centre:
        return Qt::AlignHCenter;
    case textAlign::right:
        return Qt::AlignRight;
    case textAlign::left:
        break;
    }
    // Left, and any other value, end here.
    return Qt::AlignLeft;
}

void applyFont(QWidget &widget, const fontSpec &wanted)
{
    if (!wanted.family)
        return;
    // Starts from the application font, not the widget's, so a font set on a container does not
    // carry into a control that names its own family.
    QFont font = QApplication::font();
    const QString family = QString::fromUtf8(wanted.family);
    // "System" is the platform's own user-interface font.
    if (family != QLatin1String("System")) {
        font.setFamilies({family});
        // Only this one family gets the typewriter hint, so a fixed-pitch fallback is chosen where
        // it is missing.
        if (family == QLatin1String("Consolas"))
            font.setStyleHint(QFont::TypeWriter);
    }
    if (wanted.pixelSize > 0)
        font.setPixelSize(wanted.pixelSize);
    // Bold and italic are always set, so they override the application font even when false.
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    widget.setFont(font);
}

void applyColours(QWidget &widget, const controlRecord &record, QPalette::ColorRole textRole)
{
    if (record.textColour == controlRecord::noColour && record.backColour == controlRecord::noColour)
        return;
    // Only the enabled look: a disabled control keeps the style's greyed colours.
    QPalette palette = widget.palette();
    // Active and Inactive both get the colours, so they stay when the window loses focus; the
    // background always goes to the Base role.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        if (record.textColour != controlRecord::noColour)
            palette.setColor(group, textRole, QColor::fromRgb(record.textColour));
        if (record.backColour != controlRecord::noColour)
            palette.setColor(group, QPalette::Base, QColor::fromRgb(record.backColour));
    }
    widget.setPalette(palette);
}
} // namespace

formBuilder::formBuilder(QWidget &content, controlRegistry &registry, anchorLayout &layout, hooks hooks)
    : m_content(content), m_registry(registry), m_layout(layout), m_hooks(std::move(hooks))
{
}

void formBuilder::build(std::span<const controlRecord> controls, std::span<const bindingRecord> bindings)
{
    // Bindings are grouped by control name; set members share a name, so every member gets the
    // same bindings.
    std::multimap<QString, const bindingRecord *> bindingsOf;
    for (const bindingRecord &binding : bindings)
        bindingsOf.emplace(QString::fromUtf8(binding.control), &binding);

    for (const controlRecord &record : controls) {
        const QString name = QString::fromUtf8(record.name);
        const bool visual = record.kind != controlKind::Serial && record.kind != controlKind::Timer;
        // Serial ports and timers hang off the content area but are never laid out or put in the
        // tab chain.
        const placement place = visual ? placementOf(record) : placement{&m_content, &m_content, -1};

        QObject *control = make(record, *place.parent);
        control->setObjectName(name);
        // A repeated name and index throws here, from the registry.
        m_registry.add(name, record.index, control);
        // Start values are set before any binding, so signals raised while setting them reach no
        // handler.
        applyValues(*control, record);
        if (visual) {
            auto *widget = static_cast<QWidget *>(control);
            // The layout is given the tab panel rather than the page widget, together with the
            // 0-based page.
            m_layout.add(*widget, QRect(record.left, record.top, record.width, record.height), record.locks,
                         *place.anchoredTo, place.page);
            m_tabStops.push_back({place.parent, record.tabIndex, widget});
        }

        const auto [first, last] = bindingsOf.equal_range(name);
        for (auto it = first; it != last; ++it) {
            const bindingRecord &binding = *it->second;
            // Without a resolve hook, every binding fails.
            handler bound = m_hooks.resolve ? m_hooks.resolve(QString::fromUtf8(binding.handler)) : handler();
            if (!bound)
                fail(std::string("no handler ") + binding.handler);
            bindEvent(*control, binding, bound);
        }
    }
    // Tab order and one layout pass run once, after every control exists.
    chainTabOrder();
    m_layout.relayout();
}

formBuilder::placement formBuilder::placementOf(const controlRecord &record)
{
    // A null parent and "" both mean the window itself.
    const QString parent = QString::fromUtf8(record.parent ? record.parent : "");
    if (parent.isEmpty())
        return {&m_content, &m_content, -1};

    QObject *found = nullptr;
    const qsizetype dollar = parent.indexOf(QLatin1Char('$'));
    // "grp$2" looks up the member of set grp with index 2.
    if (dollar >= 0) {
        bool ok = false;
        const int64_t index = parent.mid(dollar + 1).toLongLong(&ok);
        // A non-number after the '$' fails rather than reading as 0.
        if (!ok)
            fail("bad container " + parent.toStdString() + " of " + record.name);
        found = m_registry.find(parent.left(dollar), index);
    } else {
        found = m_registry.find(parent);
    }
    auto *container = qobject_cast<QWidget *>(found);
    if (!container)
        fail("container " + parent.toStdString() + " of " + record.name + " does not exist yet");

    // A control on a tab page gets the page widget as its parent but is anchored to the panel,
    // since the layout knows only the panel. record.page is 1-based; the panel's pages are
    // 0-based.
    if (auto *tabs = qobject_cast<tabPanel *>(container)) {
        QWidget *page = tabs->page(record.page - 1);
        if (!page)
            fail(std::string("no page ") + std::to_string(record.page) + " for " + record.name);
        return {page, tabs, record.page - 1};
    }
    // Only tab panels and group boxes hold controls.
    if (!qobject_cast<QGroupBox *>(container))
        fail("container " + parent.toStdString() + " of " + record.name + " is not a group box");
    return {container, container, -1};
}

QObject *formBuilder::make(const controlRecord &record, QWidget &container)
{
    // Set members go to makeMember first; a null result falls back to the kinds below.
    if (record.index != controlRecord::noSet && m_hooks.makeMember) {
        if (QObject *member = m_hooks.makeMember(record, container))
            return member;
    }
    switch (record.kind) {
    case controlKind::Serial:
        // Each object gets the container as its Qt parent, which deletes it with the container.
        return new Serial(&container);
    case controlKind::Timer:
        return new Timer(&container);
    case controlKind::PushButton:
        return new QPushButton(&container);
    case controlKind::Label:
        return new QLabel(&container);
    case controlKind::GroupBox:
        return new QGroupBox(&container);
    case controlKind::Slider:
        return new QSlider(Qt::Horizontal, &container);
    case controlKind::TabPanel:
        return new tabPanel(&container);
    case controlKind::ComboBox:
        return new comboBox(&container);
    case controlKind::RadioButton:
        return new QRadioButton(&container);
    case controlKind::CheckBox:
        return new QCheckBox(&container);
    case controlKind::TextField:
        return new QLineEdit(&container);
    case controlKind::TextArea:
        return new textArea(&container);
    case controlKind::Listbox:
        return new listBox(&container);
    case controlKind::NumberField:
        // Number fields exist only through the make hook.
        break;
    }
    QObject *made = m_hooks.make ? m_hooks.make(record, container) : nullptr;
    if (!made)
        fail(std::string("cannot make ") + record.name);
    return made;
}

void formBuilder::applyValues(QObject &control, const controlRecord &record)
{
    if (auto *timer = qobject_cast<Timer *>(&control)) {
        // Period first, since setMode starts the timer with whatever interval it has then.
        timer->setPeriod(record.period);
        // Any mode other than 1 or 2 means Off.
        timer->setMode(record.mode == 1   ? Timer::Mode::Single
                       : record.mode == 2 ? Timer::Mode::Multiple
                                          : Timer::Mode::Off);
        return;
    }
    auto *widget = qobject_cast<QWidget *>(&control);
    if (!widget)
        return; // the serial port: its line settings are its own
    const QString text = QString::fromUtf8(record.text);

    widget->setEnabled(record.enabled);
    widget->setVisible(record.visible);
    widget->setToolTip(QString::fromUtf8(record.helpTag));
    applyFont(*widget, record.font);

    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        button->setText(text);
        // A click takes the focus first, so a number field commits before the button acts.
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(false);
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(text);
        // Plain text, so a caption holding '<' is never taken for rich text.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(alignment(record.align) | Qt::AlignVCenter);
        applyColours(*label, record, QPalette::WindowText);
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        group->setTitle(text);
        // The caption sits on the frame's top line, so the frame spans the group's whole
        // rectangle, as the form's coordinates expect.
        group->setStyleSheet(QStringLiteral(
            "QGroupBox { border: 1px solid palette(mid); border-radius: 3px; margin-top: 0.6em; }"
            "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
            " left: 8px; padding: 0 3px; }"));
    } else if (auto *slider = qobject_cast<QSlider *>(widget)) {
        slider->setRange(record.slider.minimum, record.slider.maximum);
        slider->setValue(record.slider.value);
        slider->setSingleStep(record.slider.lineStep);
        slider->setPageStep(record.slider.pageStep);
        slider->setTracking(record.slider.live);
        slider->setTickPosition(QSlider::NoTicks);
        slider->setFocusPolicy(Qt::StrongFocus);
    } else if (auto *tabs = qobject_cast<tabPanel *>(widget)) {
        for (const QString &caption : items(record.text))
            tabs->addTab(new QWidget, caption);
        // Here record.value is 0-based, unlike record.page.
        tabs->setCurrentIndex(int(record.value));
    } else if (auto *combo = qobject_cast<comboBox *>(widget)) {
        combo->addItems(items(record.text));
        // Selecting row 0 of a combo box without rows selects nothing; that is no failure.
        combo->setListIndex(record.value < combo->count() ? int(record.value) : -1);
        combo->setFocusPolicy(Qt::StrongFocus);
    } else if (auto *radio = qobject_cast<QRadioButton *>(widget)) {
        radio->setText(text);
        radio->setChecked(record.value != 0);
    } else if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        check->setText(text);
        check->setChecked(record.value != 0);
    } else if (auto *field = qobject_cast<QLineEdit *>(widget)) {
        field->setText(text);
        // 32767 is QLineEdit's own default maximum, so "no limit" restores it.
        field->setMaxLength(record.limitText > 0 ? record.limitText : 32767);
        field->setReadOnly(record.readOnly);
        field->setAlignment(alignment(record.align) | Qt::AlignVCenter);
        applyColours(*field, record, QPalette::Text);
    } else if (auto *area = qobject_cast<textArea *>(widget)) {
        area->setPlainText(text);
        area->setReadOnly(record.readOnly);
        // The form's text areas take no tabs: Tab moves on, so no tab lands in a byte list
        // (only blanks separate its bytes).
        area->setTabChangesFocus(true);
        area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        applyColours(*area, record, QPalette::Text);
    } else if (auto *list = qobject_cast<listBox *>(widget)) {
        list->setColumnCount(1);
        list->setHasHeading(false);
        list->setGridLines(false, false);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

void formBuilder::bindEvent(QObject &control, const bindingRecord &binding, const handler &handler)
{
    QObject *sender = &control;
    // Every signal's arguments are dropped. The handler gets the sender and an empty key text, and
    // its result is ignored.
    auto call = [sender, handler]() { handler(*sender, QString()); };
    const eventKind event = binding.event;

    if (event == eventKind::Action) {
        // QAbstractButton covers push buttons, radio buttons and check boxes alike. clicked fires
        // on a click, not on setChecked.
        if (auto *button = qobject_cast<QAbstractButton *>(sender)) {
            // With the sender as the connection's context, the connection ends with the control.
            QObject::connect(button, &QAbstractButton::clicked, button, call);
            return;
        }
        if (auto *timer = qobject_cast<Timer *>(sender)) {
            QObject::connect(timer, &Timer::Action, timer, call);
            return;
        }
    } else if (event == eventKind::Change) {
        if (auto *combo = qobject_cast<QComboBox *>(sender)) {
            // Fires also when code selects a row, for example through setListIndex.
            QObject::connect(combo, &QComboBox::currentIndexChanged, combo, call);
            return;
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(sender)) {
            QObject::connect(tabs, &QTabWidget::currentChanged, tabs, call);
            return;
        }
        if (auto *list = qobject_cast<listBox *>(sender)) {
            QObject::connect(list, &listBox::Change, list, call);
            return;
        }
    } else if (event == eventKind::DoubleClick) {
        if (auto *list = qobject_cast<listBox *>(sender)) {
            QObject::connect(list, &listBox::DoubleClick, list, call);
            return;
        }
    } else if (event == eventKind::ValueChanged) {
        if (auto *slider = qobject_cast<QSlider *>(sender)) {
            QObject::connect(slider, &QSlider::valueChanged, slider, call);
            // A live slider reports once more when the drag ends; one that is not live
            // reports only then, through valueChanged.
            QObject::connect(slider, &QSlider::sliderReleased, slider, [slider, call] {
                // Tracking is read at release time, so it follows the slider's setting then.
                if (slider->hasTracking())
                    call();
            });
            return;
        }
    } else if (event == eventKind::KeyDown) {
        // Here the handler's return value decides whether the key is swallowed.
        auto key = [sender, handler](const QString &typed) { return handler(*sender, typed); };
        if (auto *combo = qobject_cast<comboBox *>(sender)) {
            combo->setKeyDownHandler(key);
            return;
        }
        if (auto *area = qobject_cast<textArea *>(sender)) {
            area->setKeyDownHandler(key);
            return;
        }
        // Other kinds of control are offered to the bind hook with the key handler.
        if (m_hooks.bind && m_hooks.bind(control, event, key))
            return;
    } else if (event == eventKind::DataAvailable) {
        if (auto *port = qobject_cast<Serial *>(sender)) {
            QObject::connect(port, &Serial::DataAvailable, port, call);
            return;
        }
    } else if (event == eventKind::TextChange) {
        if (auto *area = qobject_cast<QPlainTextEdit *>(sender)) {
            // Both text signals fire for changes made in code as well as for typing.
            QObject::connect(area, &QPlainTextEdit::textChanged, area, call);
            return;
        }
        if (auto *field = qobject_cast<QLineEdit *>(sender)) {
            QObject::connect(field, &QLineEdit::textChanged, field, call);
            return;
        }
    }
    // The last resort for any pairing not matched above: the bind hook gets a wrapper that calls
    // the handler and never swallows a key.
    if (m_hooks.bind && m_hooks.bind(control, event, [call](const QString &) {
            call();
            return false;
        }))
        return;
    // Reached when nothing could connect the event, so the build stops.
    fail(std::string("control ") + binding.control + " cannot raise the event of " + binding.handler);
}

void formBuilder::chainTabOrder()
{
    // Keyboard order: within each container by tab index (ties keep creation order),
    // and a container's own controls right after the container.
    std::map<QWidget *, std::vector<const tabStop *>> childrenOf;
    // Stops are grouped under their Qt parent: the content area, a group box or a tab page.
    for (const tabStop &stop : m_tabStops)
        childrenOf[stop.container].push_back(&stop);
    // stable_sort keeps creation order among equal tab indexes.
    for (auto &[container, children] : childrenOf)
        std::stable_sort(children.begin(), children.end(),
                         [](const tabStop *a, const tabStop *b) { return a->tabIndex < b->tabIndex; });

    std::vector<QWidget *> chain;
    // Walks depth first: each control, then the controls inside it, with a tab panel's pages in
    // page order. Example: a group at tab index 1 holding fields A and B, and a button at tab
    // index 2, chain as group, A, B, button.
    std::function<void(QWidget *)> walk = [&](QWidget *container) {
        const auto it = childrenOf.find(container);
        if (it == childrenOf.end())
            return;
        for (const tabStop *stop : it->second) {
            chain.push_back(stop->widget);
            if (auto *tabs = qobject_cast<tabPanel *>(stop->widget)) {
                for (int page = 0; page < tabs->count(); ++page)
                    walk(tabs->page(page));
            } else {
                walk(stop->widget);
            }
        }
    };
    walk(&m_content);

    QWidget *previous = nullptr;
    for (QWidget *widget : chain) {
        // Widgets that take no focus, such as plain labels, are skipped, so their neighbours are
        // chained directly to each other.
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}
