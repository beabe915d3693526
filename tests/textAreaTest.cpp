/*
 * Tests that textArea's length() matches toPlainText().size(), both after setPlainText() and after
 * appendText(). The texts cover CR/LF mixes, a surrogate pair, a paragraph separator and a long
 * text. They also check that appendText() ignores the cursor and that lineNumAtCharPos() maps
 * positions to lines.
 */
#include "runtime/gui/textArea.h"

#include <QTextCursor>

#include <gtest/gtest.h>

// The length is counted from the document, not from a copy of its text; it
// must agree with the text the area holds.
TEST(textArea, Length_IsThePlainTextsLength)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("line\r\n"),
        QStringLiteral("Time: t\r\nCS: c\r\n\r\n"),
        QStringLiteral("one\ntwo\rthree\r\n"),
        QStringLiteral("\n\n\n"),
        QStringLiteral("\U0001F600 \u00e9\u2029x"),
        QString(5000, u'z'),
    };
    for (const QString &text : texts) {
        textArea area;
        area.setPlainText(text);
        EXPECT_EQ(area.length(), area.toPlainText().size()) << text.toStdString();
        textArea appended;
        appended.appendText(text);
        appended.appendText(text);
        EXPECT_EQ(appended.length(), appended.toPlainText().size()) << text.toStdString();
    }
}

TEST(textArea, AppendText_GoesToTheEndWhereverTheCursorIs)
{
    textArea area;
    area.setPlainText(QStringLiteral("first\r\nsecond"));
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(2);
    area.setTextCursor(cursor);
    area.appendText(QStringLiteral(" end\r\n"));
    // The CR LF pairs come back as single LFs, so the text is 17 characters long and its third
    // line, index 2, is empty.
    EXPECT_EQ(area.toPlainText(), "first\nsecond end\n");
    EXPECT_EQ(area.lineNumAtCharPos(area.length()), 2);
    EXPECT_EQ(area.lineNumAtCharPos(0), 0);
    // Position 6 is the first character of "second", and the far position 10000 is clamped to the
    // last line.
    EXPECT_EQ(area.lineNumAtCharPos(6), 1);
    EXPECT_EQ(area.lineNumAtCharPos(10000), 2);
}
