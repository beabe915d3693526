#include "runtime/MessageBox.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Installs a handler for one test and puts the previous one back.
class HandlerScope
{
public:
    explicit HandlerScope(MessageBox::Handler handler)
        : m_previous(MessageBox::setHandler(std::move(handler)))
    {
    }
    ~HandlerScope() { MessageBox::setHandler(std::move(m_previous)); }

private:
    MessageBox::Handler m_previous;
};

} // namespace

TEST(MessageBox, NoHold_ShowsAtOnce)
{
    QStringList shown;
    HandlerScope scope([&](const QString &text) { shown << text; });
    MessageBox::show(QStringLiteral("Failed to write bytes!"));
    EXPECT_EQ(shown, QStringList{"Failed to write bytes!"});
}

TEST(MessageBox, WhileHeld_ShowsInOrderOnceTheLastHoldEnds)
{
    QStringList shown;
    HandlerScope scope([&](const QString &text) { shown << text; });
    {
        const MessageBox::Hold outer;
        MessageBox::show(QStringLiteral("first"));
        {
            const MessageBox::Hold inner;
            MessageBox::show(QStringLiteral("second"));
        }
        EXPECT_TRUE(shown.isEmpty());
        MessageBox::show(QStringLiteral("third"));
    }
    EXPECT_EQ(shown, (QStringList{"first", "second", "third"}));
}

// A box runs an event loop, in which the next reply can be handled and raise a
// message of its own: that one opens after the open box has closed, not on top.
TEST(MessageBox, RaisedWhileAKeptBackOneIsShown_FollowsItInOrder)
{
    QStringList events;
    bool nested = false;
    HandlerScope scope([&](const QString &text) {
        events << QStringLiteral("open ") + text;
        if (!nested) {
            nested = true;
            const MessageBox::Hold nextReply;
            MessageBox::show(QStringLiteral("C"));
        }
        events << QStringLiteral("close ") + text;
    });
    {
        const MessageBox::Hold reply;
        MessageBox::show(QStringLiteral("A"));
        MessageBox::show(QStringLiteral("B"));
    }
    EXPECT_EQ(events, (QStringList{"open A", "close A", "open B", "close B", "open C", "close C"}));
}
