/*
 * Drives the SPI transfer box of the main window through a rig that pairs the window with a fake
 * adapter on a pseudo-terminal; each test is skipped when none can be opened. Some tests activate
 * SPI mode and let the series run against scripted answers, then check the wire lines and the
 * transaction log. Others only lay out the panel and read back through takeQueued what a click put
 * in the command queue. Tables cover accepted, refused and pasted texts, and the last tests cover
 * the queue's room, the key filter and the clear button.
 */
#include "support/EventLoopWait.h"
#include "support/MessageBoxRecorder.h"
#include "support/SpiPanelRig.h"

#include "protocol/serialCommand.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using userInput::press;
using userInput::type;

namespace {

using S = zelvoHostAdapter::zelvoSerialCommManagerState;
using Line = SpiPanelRig::QueuedLine;

// Builds count tokens "0x00", "0x01", and so on, in two lowercase hex digits joined by blanks.
// Below 256 each token takes five characters with its blank, which is why the 64-byte case cuts
// its text at 32 * 5 - 1.
QString byteList(int count)
{
    QStringList bytes;
    for (int i = 0; i < count; ++i)
        bytes << QStringLiteral("0x%1").arg(i, 2, 16, QLatin1Char('0'));
    return bytes.join(u' ');
}

} // namespace

// With the default settings, IO0 is driven low to select and high to release.
TEST(SpiTransfer, ThreeBytesActiveLow_GoOutFramedByTheChipSelectAndAreLogged)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    ASSERT_TRUE(rig.activateSpiMode());
    // The fake answers only the read; the bytes after its -BUF0 prefix are what the log shows as
    // received.
    rig.fake.on(QStringLiteral("BUF0 READ 3"), FakeAdapter::answer(QStringLiteral("-BUF0 0xA1 0xB2 0xC3")));

    type(w.txtSPITransfer(), QStringLiteral("0x01 0x02 0x03"));
    EXPECT_EQ(w.txtSPITransfer()->toPlainText(), "0x01 0x02 0x03");
    w.btnSPITransfer()->click();

    // The test waits up to eight seconds for a log entry, then expects all eight lines to have
    // reached the fake, in order.
    ASSERT_TRUE(EventLoopWait::until([&] { return !w.txtSPITransactionLog()->toPlainText().isEmpty(); }, 8s));
    EXPECT_EQ(rig.fake.lines(),
              (QStringList{"SPI0 BEGIN", "IO0 VALUE LOW", "BUF0 CLEAR", "BUF0 WRITE 0 0x01 0x02 0x03",
                           "SPI0 TXRX BUF0 3", "IO0 VALUE HIGH", "SPI0 END", "BUF0 READ 3"}));
    const QStringList lines = w.txtSPITransactionLog()->toPlainText().split(u'\n');
    // The entry ends with two line breaks, so splitting it yields the time, chip select, sent and
    // received lines plus two empty strings.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Time: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(lines[0])
                    .hasMatch())
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], "CS: SS0/IO0");
    EXPECT_EQ(lines[2], "TX (MOSI): 0x01 0x02 0x03");
    EXPECT_EQ(lines[3], "RX (MISO): 0xA1 0xB2 0xC3");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "");
    // The text stays for the next transfer.
    EXPECT_EQ(w.txtSPITransfer()->toPlainText(), "0x01 0x02 0x03");
}

TEST(SpiTransfer, ThreeBytesOnIO1ActiveHigh_SelectHighAndReleaseLow)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    ASSERT_TRUE(rig.activateSpiMode());
    // One step down in each box picks IO1 and active high. settle lets those choices take effect,
    // and clearReceived drops what the fake had received so far, so only the transfer's lines are
    // compared.
    press(w.cboSPITargetDevicePin(), Qt::Key_Down);
    press(w.cboSPITargetDevicePolarity(), Qt::Key_Down);
    ASSERT_TRUE(rig.settle());
    rig.fake.clearReceived();
    rig.fake.on(QStringLiteral("BUF0 READ 3"), FakeAdapter::answer(QStringLiteral("-BUF0 1 2 3")));

    type(w.txtSPITransfer(), QStringLiteral("1 2 3"));
    w.btnSPITransfer()->click();

    ASSERT_TRUE(EventLoopWait::until([&] { return !w.txtSPITransactionLog()->toPlainText().isEmpty(); }, 8s));
    EXPECT_EQ(rig.fake.lines(),
              (QStringList{"SPI0 BEGIN", "IO1 VALUE HIGH", "BUF0 CLEAR", "BUF0 WRITE 0 1 2 3",
                           "SPI0 TXRX BUF0 3", "IO1 VALUE LOW", "SPI0 END", "BUF0 READ 3"}));
    EXPECT_TRUE(w.txtSPITransactionLog()->toPlainText().contains(QStringLiteral("\nCS: SS1/IO1\n")));
}

TEST(SpiTransfer, ThirtyThreeBytes_TwoBufferWrites)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    ASSERT_TRUE(rig.activateSpiMode());
    // 33 bytes need a second write at offset 32 that holds only the last byte.
    const QString bytes = byteList(33);
    w.txtSPITransfer()->setPlainText(bytes);
    w.btnSPITransfer()->click();

    ASSERT_TRUE(EventLoopWait::until([&] { return !w.txtSPITransactionLog()->toPlainText().isEmpty(); }, 8s));
    const QStringList tokens = bytes.split(u' ');
    EXPECT_EQ(rig.fake.lines(),
              (QStringList{"SPI0 BEGIN", "IO0 VALUE LOW", "BUF0 CLEAR",
                           "BUF0 WRITE 0 " + tokens.mid(0, 32).join(u' '), "BUF0 WRITE 32 " + tokens.at(32),
                           "SPI0 TXRX BUF0 33", "IO0 VALUE HIGH", "SPI0 END", "BUF0 READ 33"}));
}

namespace {

// One accepted text and the series it should queue on IO0, active low.
struct seriesCase
{
    const char *name;
    QString text;
    QStringList writes; // the buffer writes
    // Byte count named by both the transfer and the read; pieces dropped as empty do not count.
    int count;
};

// gtest prints a parameter through PrintTo, and only the case name is shown.
void PrintTo(const seriesCase &c, std::ostream *os)
{
    *os << c.name;
}

class SpiTransferSeries : public ::testing::TestWithParam<seriesCase>
{
};

// Commas split only where no blank is present, and empty pieces vanish from the writes. Tokens
// keep their typed spelling, and counts of 32 and 64 end with an empty write at the next block
// offset.
const seriesCase seriesCases[] = {
    {"CommasWithoutBlanks", "1,2,3", {"BUF0 WRITE 0 1 2 3"}, 3},
    {"EmptyCommaPieces", "1,,2,", {"BUF0 WRITE 0 1 2"}, 2},
    {"ExtraBlanks", "  0x01   0b11  ", {"BUF0 WRITE 0 0x01 0b11"}, 2},
    {"BlanksOnly", "   ", {"BUF0 WRITE 0"}, 0},
    {"TokensAsTyped", "0b11111111 0xff 255 007", {"BUF0 WRITE 0 0b11111111 0xff 255 007"}, 4},
    {"ThirtyTwo", byteList(32), {"BUF0 WRITE 0 " + byteList(32), "BUF0 WRITE 32"}, 32},
    {"SixtyFour",
     byteList(64),
     {"BUF0 WRITE 0 " + byteList(64).left(32 * 5 - 1), "BUF0 WRITE 32 " + byteList(64).mid(32 * 5),
      "BUF0 WRITE 64"},
     64},
};

} // namespace

namespace {

// The whole series of a transfer on IO0, active low, with these buffer writes and byte count.
std::vector<Line> seriesOf(const QStringList &writes, int count)
{
    // The first three and last four lines are fixed; only the writes between them vary with the
    // text.
    std::vector<Line> series{{"SPI0 BEGIN", S::stateBeginSPI},
                             {"IO0 VALUE LOW", S::stateSetCSPinLow},
                             {"BUF0 CLEAR", S::stateBufferClear}};
    for (const QString &write : writes)
        series.emplace_back(write, S::stateBufferWrite);
    // The same count goes into the transfer and the read, so the read fetches exactly the bytes
    // clocked in.
    const QString n = QString::number(count);
    series.emplace_back("SPI0 TXRX BUF0 " + n, S::stateTransferSPI);
    series.emplace_back("IO0 VALUE HIGH", S::stateSetCSPinHigh);
    series.emplace_back("SPI0 END", S::stateEndSPI);
    series.emplace_back("BUF0 READ " + n, S::stateBufferRead);
    return series;
}

} // namespace

TEST_P(SpiTransferSeries, Text_QueuesTheWholeSeries)
{
    const seriesCase &c = GetParam();
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    // Only the panel is laid out here, and the series is read back from the queue rather than from
    // the wire.
    rig.layOutForSpi();
    MainWindow &w = rig.window();
    w.txtSPITransfer()->setPlainText(c.text);
    w.btnSPITransfer()->click();
    EXPECT_EQ(rig.takeQueued(), seriesOf(c.writes, c.count));
}

INSTANTIATE_TEST_SUITE_P(Texts, SpiTransferSeries, ::testing::ValuesIn(seriesCases),
                         [](const ::testing::TestParamInfo<seriesCase> &info) { return info.param.name; });

// A click on an empty box queues no command and raises no message box.
TEST(SpiTransfer, EmptyText_SendsNothingAndSaysNothing)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.layOutForSpi();
    MessageBoxRecorder boxes;
    rig.window().btnSPITransfer()->click();
    EXPECT_TRUE(rig.takeQueued().empty());
    EXPECT_TRUE(boxes.texts.isEmpty());
}

namespace {

// A text and the single message box it should raise.
struct refusalCase
{
    const char *name;
    QString text;
    QString message;
};

void PrintTo(const refusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class SpiTransferRefusal : public ::testing::TestWithParam<refusalCase>
{
};

// Once a blank is present, commas stay inside tokens. Line breaks and tabs are no separators, so
// they end up inside a token, and a paragraph separator set as plain text reads back as a line
// feed, hence "0x02\n". Values past 64 bits show no parenthesized value, and the first bad token
// is the one named.
const refusalCase refusalCases[] = {
    {"NotANumber", "0x01 zz 0x03", "Invalid number format: zz"},
    {"MarkerWithoutDigits", "0x01 0x 0x03", "Invalid number format: 0x"},
    {"BinaryWithAnotherDigit", "0b102", "Invalid number format: 0b102"},
    {"Fraction", "1.5", "Invalid number format: 1.5"},
    {"CommaAfterANumber", "1, 2, 3", "Invalid number format: 1,"},
    {"PastedLineBreak", "0x01\n0x02 0x03", "Invalid number format: 0x01\n0x02"},
    {"PastedLineBreakAtTheEnd", "0x01 0x02\n", "Invalid number format: 0x02\n"},
    {"PastedParagraphSeparator", "0x01 0x02\u2029", "Invalid number format: 0x02\n"},
    {"PastedTab", "0x01\t0x02", "Invalid number format: 0x01\t0x02"},
    {"LineBreakInsideADecimal", "1\n2", "Invalid number format: 1\n2"},
    {"ByteTooLarge", "1 256", "Out of byte range (0-255): 256 (256)"},
    {"HexTooLarge", "0x1FF", "Out of byte range (0-255): 0x1FF (511)"},
    {"Negative", "-1", "Out of byte range (0-255): -1 (-1)"},
    {"TwoToTheSixtyFour", "18446744073709551616", "Out of byte range (0-255): 18446744073709551616"},
    {"TwoToTheSixtyFourPlusOne", "18446744073709551617", "Out of byte range (0-255): 18446744073709551617"},
    {"HugeDecimal", "1" + QString(30, u'0'), "Out of byte range (0-255): 1" + QString(30, u'0')},
    {"HugeHex", "0x10000000000000000", "Out of byte range (0-255): 0x10000000000000000"},
    {"AllOnesHex", "0xFFFFFFFFFFFFFFFF", "Out of byte range (0-255): 0xFFFFFFFFFFFFFFFF"},
    {"FirstBadTokenDecides", "300 zz", "Out of byte range (0-255): 300 (300)"},
};

} // namespace

// A refused token is named, and nothing at all reaches the adapter, though the
// tokens before it were good.
TEST_P(SpiTransferRefusal, BadToken_IsNamedAndNothingGoesOnTheWire)
{
    const refusalCase &c = GetParam();
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.layOutForSpi();
    MainWindow &w = rig.window();
    MessageBoxRecorder boxes;
    // With the exchange started, anything queued would be sent during the 300 ms wait. An empty
    // fake and an empty queue therefore show that the whole series was held back, good tokens
    // included.
    rig.startExchange();
    w.txtSPITransfer()->setPlainText(c.text);
    w.btnSPITransfer()->click();
    EventLoopWait::run(300ms);
    EXPECT_EQ(boxes.texts, QStringList{c.message});
    EXPECT_TRUE(rig.fake.lines().isEmpty()) << rig.fake.lines().join(u'|').toStdString();
    EXPECT_EQ(rig.queue->size(), 0);
    // The box keeps the refused text as it was, with U+2029 read back as a line feed.
    EXPECT_EQ(w.txtSPITransfer()->toPlainText(), QString(c.text).replace(QChar::ParagraphSeparator, u'\n'));
}

INSTANTIATE_TEST_SUITE_P(Tokens, SpiTransferRefusal, ::testing::ValuesIn(refusalCases),
                         [](const ::testing::TestParamInfo<refusalCase> &info) { return info.param.name; });

namespace {

struct pasteCase
{
    const char *name;
    QString pasted;
    // The box's text right after the paste.
    QString shown;
    QString message;    // empty: the transfer goes out
    QStringList writes; // the buffer writes when it does
    int count;
};

void PrintTo(const pasteCase &c, std::ostream *os)
{
    *os << c.name;
}

class SpiTransferPaste : public ::testing::TestWithParam<pasteCase>
{
};

// A paste turns CR, LF, CRLF, tab, U+2028 and U+2029 into single blanks, so "1\r\n2\t3" shows as
// "1 2 3". Commas, signs and dots pass through and are judged only at the click.
const pasteCase pasteCases[] = {
    {"Negative", "-1", "-1", "Out of byte range (0-255): -1 (-1)", {}, 0},
    {"Fraction", "0x01 1.5", "0x01 1.5", "Invalid number format: 1.5", {}, 0},
    {"CommaAndBlank", "1, 2", "1, 2", "Invalid number format: 1,", {}, 0},
    {"CommasWithoutBlanks", "1,2,3", "1,2,3", "", {"BUF0 WRITE 0 1 2 3"}, 3},
    {"LineBreakAndTab", "1\r\n2\t3", "1 2 3", "", {"BUF0 WRITE 0 1 2 3"}, 3},
    {"EveryKindOfLineBreak", "1\r2\n3\u20284\u20295", "1 2 3 4 5", "", {"BUF0 WRITE 0 1 2 3 4 5"}, 5},
};

} // namespace

// Pasted text is not judged key by key: it arrives as it is (a line break or
// tab as a blank) and the transfer's own checks decide.
TEST_P(SpiTransferPaste, PastedText_IsCheckedAtTheTransfer)
{
    const pasteCase &c = GetParam();
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.layOutForSpi();
    MainWindow &w = rig.window();
    MessageBoxRecorder boxes;
    QApplication::clipboard()->setText(c.pasted);
    // Ctrl+V goes through the box's own paste handling, which setPlainText would bypass.
    QTest::keyClick(w.txtSPITransfer(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.txtSPITransfer()->toPlainText(), c.shown);
    w.btnSPITransfer()->click();
    if (c.message.isEmpty()) {
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_EQ(rig.takeQueued(), seriesOf(c.writes, c.count));
    } else {
        EXPECT_EQ(boxes.texts, QStringList{c.message});
        EXPECT_TRUE(rig.takeQueued().empty());
    }
    EXPECT_EQ(w.txtSPITransfer()->toPlainText(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, SpiTransferPaste, ::testing::ValuesIn(pasteCases),
                         [](const ::testing::TestParamInfo<pasteCase> &info) { return info.param.name; });

TEST(SpiTransfer, PastedCommaList_IsSentAsBytesAndLoggedAsPasted)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    MainWindow &w = rig.window();
    ASSERT_TRUE(rig.activateSpiMode());
    rig.fake.on(QStringLiteral("BUF0 READ 3"), FakeAdapter::answer(QStringLiteral("-BUF0 4 5 6")));

    // The wire gets the bytes split apart, while the log's TX line keeps the text as pasted,
    // "1,2,3".
    QApplication::clipboard()->setText(QStringLiteral("1,2,3"));
    QTest::keyClick(w.txtSPITransfer(), Qt::Key_V, Qt::ControlModifier);
    w.btnSPITransfer()->click();

    ASSERT_TRUE(EventLoopWait::until([&] { return !w.txtSPITransactionLog()->toPlainText().isEmpty(); }, 8s));
    EXPECT_TRUE(rig.fake.lines().contains(QStringLiteral("BUF0 WRITE 0 1 2 3")))
        << rig.fake.lines().join(u'|').toStdString();
    EXPECT_TRUE(w.txtSPITransactionLog()->toPlainText().contains(QStringLiteral("\nTX (MOSI): 1,2,3\n")))
        << w.txtSPITransactionLog()->toPlainText().toStdString();
}

TEST(SpiTransfer, QueueWithoutRoomForTheSeries_QueuesNothingAndSaysSo)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.layOutForSpi();
    MainWindow &w = rig.window();
    // 57 commands wait: the 8 of a short transfer would make 65.
    for (int i = 0; i < 57; ++i)
        rig.queue->add(std::make_shared<serialCommand>(QStringLiteral("+LED 0 0 0"), S::stateSetLED, false));
    MessageBoxRecorder boxes;
    w.txtSPITransfer()->setPlainText(QStringLiteral("0x01 0x02 0x03"));
    w.btnSPITransfer()->click();
    // The refusal is all or nothing: none of the eight lines enters, and the 57 waiting commands
    // stay as they were.
    EXPECT_EQ(boxes.texts, QStringList{"Command queue is full; nothing was sent."});
    const std::vector<Line> queued = rig.takeQueued();
    ASSERT_EQ(queued.size(), 57u);
    EXPECT_EQ(queued.back().first, "+LED 0 0 0");

    // With room for exactly the eight, the series goes in whole.
    for (int i = 0; i < 56; ++i)
        rig.queue->add(std::make_shared<serialCommand>(QStringLiteral("+LED 0 0 0"), S::stateSetLED, false));
    // takeQueued left the queue empty, so 56 waiting commands plus the 8 of the series fill it to
    // 64 without a second message.
    w.btnSPITransfer()->click();
    EXPECT_EQ(boxes.texts.size(), 1);
    const std::vector<Line> full = rig.takeQueued();
    ASSERT_EQ(full.size(), 64u);
    EXPECT_EQ(full.back().first, "BUF0 READ 3");
}

// 1823 bytes make 8 + 56 = 64 commands, the whole queue; one byte more would
// need 65, which no queue holds, so waiting cannot help.
TEST(SpiTransfer, LongestTransfer_FitsOnlyAnEmptyQueueAndOneByteMoreIsTooLong)
{
    const struct
    {
        const char *name;
        int bytes;
        int waiting; // commands already queued
        QStringList boxes;
        size_t queued; // the series' commands that went in
    } cases[] = {
        {"longest, empty queue", 1823, 0, {}, 64},
        {"longest, one command waiting", 1823, 1, {"Command queue is full; nothing was sent."}, 0},
        {"one byte more", 1824, 0, {"Transfer too long: at most 1823 bytes fit in one transfer."}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SpiPanelRig rig;
        if (!rig.isValid())
            GTEST_SKIP() << "no pseudo-terminal";
        rig.layOutForSpi();
        MainWindow &w = rig.window();
        for (int i = 0; i < c.waiting; ++i)
            rig.queue->add(
                std::make_shared<serialCommand>(QStringLiteral("+LED 0 0 0"), S::stateSetLED, false));
        MessageBoxRecorder boxes;
        // A series longer than the capacity gets its own message even on an empty queue. A series
        // that fits the capacity but not the free room gets the queue-full message.
        w.txtSPITransfer()->setPlainText(QStringList(c.bytes, QStringLiteral("0x5A")).join(u' '));
        w.btnSPITransfer()->click();
        EXPECT_EQ(boxes.texts, c.boxes);
        const std::vector<Line> queued = rig.takeQueued();
        // Commands already waiting stay ahead of the series, which starts at index waiting.
        ASSERT_EQ(queued.size(), c.waiting + c.queued);
        if (c.queued > 0) {
            EXPECT_EQ(queued.at(c.waiting).first, "SPI0 BEGIN");
            EXPECT_EQ(queued.back().first, "BUF0 READ " + QString::number(c.bytes));
        }
    }
}

// The comma, g and z are dropped while both blanks around them stay, so "12,g z 0b1" becomes "12
// 0b1"; a comma brought in by a paste is kept.
TEST(SpiTransfer, KeysOfTheTransferBox_OnlyByteListCharactersGetIn)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.layOutForSpi();
    textArea *box = rig.window().txtSPITransfer();
    type(box, QStringLiteral("0xAf 12,g z 0b1"));
    EXPECT_EQ(box->toPlainText(), "0xAf 12  0b1");
}

// Clear empties only the transfer box: the log keeps its text and nothing is queued.
TEST(SpiTransfer, ClearButton_EmptiesTheBoxAndSendsNothing)
{
    SpiPanelRig rig;
    if (!rig.isValid())
        GTEST_SKIP() << "no pseudo-terminal";
    rig.layOutForSpi();
    MainWindow &w = rig.window();
    w.txtSPITransactionLog()->setPlainText(QStringLiteral("kept"));
    w.txtSPITransfer()->setPlainText(QStringLiteral("0x01 0x02"));
    w.btnSPITransferClear()->click();
    EXPECT_EQ(w.txtSPITransfer()->toPlainText(), "");
    EXPECT_EQ(w.txtSPITransactionLog()->toPlainText(), "kept");
    EXPECT_TRUE(rig.takeQueued().empty());
}
