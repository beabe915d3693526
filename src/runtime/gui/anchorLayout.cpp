/*
 * Places controls that are given in content coordinates at the design size. add records each
 * control with the entry index of its container. relayout walks the entries in that order, shifts
 * each design rectangle into its container's coordinates and grows it by its container's growth.
 * Each entry's own growth is kept for its children. An event filter on the content area and on
 * every tab panel re-runs the layout.
 */
#include "runtime/gui/anchorLayout.h"

#include "runtime/gui/tabPanel.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <stdexcept>

namespace {
// One axis: position and length inside the container for the container's growth.
void anchorAxis(int &position, int &length, int growth, bool nearLocked, bool farLocked)
{
    // Both locks stretch, the far lock alone moves, and anything else leaves the axis as designed.
    // Example: width 100 with growth 40 becomes 140 under both locks, while the far lock alone
    // moves the position by 40.
    if (farLocked && nearLocked)
        length += growth;
    else if (farLocked)
        position += growth;
    // A window shrunk below its design size gives no negative length: width 100 with growth -150
    // becomes 0.
    length = std::max(0, length);
}
} // namespace

anchorLayout::anchorLayout(QWidget &content, QSize designSize, QObject *parent)
    : QObject(parent), m_content(content), m_designSize(designSize)
{
    m_content.installEventFilter(this);
}

void anchorLayout::add(QWidget &widget, const QRect &design, uint8_t locks, QWidget &container, int page)
{
    int containerEntry = -1;
    // Refusing a container that is not yet added keeps every container's entry ahead of its
    // children's, which the single pass in relayout relies on.
    if (&container != &m_content) {
        const auto it = m_entryOf.find(&container);
        if (it == m_entryOf.end())
            throw std::invalid_argument("container is not laid out before its child: " +
                                        widget.objectName().toStdString());
        containerEntry = it->second;
        if (page >= 0 && !qobject_cast<tabPanel *>(&container))
            throw std::invalid_argument("a page needs a tab panel: " + widget.objectName().toStdString());
    }
    // Tab panels are watched so that a change to their tab bar can move the controls on their
    // pages.
    if (qobject_cast<tabPanel *>(&widget))
        widget.installEventFilter(this);
    m_entryOf[&widget] = int(m_entries.size());
    m_entries.push_back({&widget, design, locks, containerEntry, page});
}

void anchorLayout::relayout()
{
    // The content area's growth against the design size, which is negative where the window is
    // smaller.
    const QSize rootGrowth = m_content.size() - m_designSize;
    std::vector<QSize> growth(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const placed &entry = m_entries[i];
        QSize containerGrowth = rootGrowth;
        QPoint designOrigin(0, 0);
        if (entry.container >= 0) {
            const placed &container = m_entries[size_t(entry.container)];
            // The container's growth is already known, because its entry comes earlier.
            containerGrowth = growth[size_t(entry.container)];
            // Subtracting the container's design corner, plus the page origin for a tab page,
            // gives the position relative to the Qt parent. Example: a right-locked child at
            // (20,30) in a group at (10,10) that grew 50 wide lands at x = 10 + 50 = 60.
            designOrigin = container.design.topLeft();
            if (entry.page >= 0)
                designOrigin += static_cast<tabPanel *>(container.widget)->pageOrigin();
        }
        int x = entry.design.left() - designOrigin.x();
        int y = entry.design.top() - designOrigin.y();
        int width = entry.design.width();
        int height = entry.design.height();
        anchorAxis(x, width, containerGrowth.width(), entry.locks & lock::left, entry.locks & lock::right);
        anchorAxis(y, height, containerGrowth.height(), entry.locks & lock::top, entry.locks & lock::bottom);
        entry.widget->setGeometry(x, y, width, height);
        // How much this widget grew; its children use it as their container's growth.
        growth[i] = QSize(width - entry.design.width(), height - entry.design.height());
    }
}

bool anchorLayout::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == &m_content)
            relayout();
        break;
    case QEvent::Show:
    case QEvent::Polish:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // The page area of a tab panel depends on its tab bar's style and font.
        if (watched != &m_content)
            relayout();
        break;
    default:
        break;
    }
    // Every event passes on; the filter only watches.
    return QObject::eventFilter(watched, event);
}
