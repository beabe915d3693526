
/*
 * Checks the pure functions that turn a typed byte list into adapter commands, with no window or
 * port involved. tokens splits the text, and checkToken judges one token, returning an empty
 * string or the refusal. build runs both and, when every token passes, returns the fixed series of
 * command lines, each paired with its state. A refused build carries the first refusal and no
 * lines, so the tests check both outcomes, the block sizes and, over random texts, that no
 * accepted series holds a line-ending character.
 */
#include "ui/bus_panels/spiTransferSeries.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using S = zelvoHostAdapter::zelvoSerialCommManagerState;

} // namespace

// The text splits at blanks whenever it holds one, else at commas, and empty pieces are kept, so "
// 1  2 " gives five tokens. Because blanks are present, the commas of "1, 2, 3" stay inside the
// tokens. A line break is no separator here.
TEST(spiTransferSeries, Tokens_SplitAtBlanksElseAtCommas)
{
    const struct
    {
        QString text;
        QStringList tokens;
    } cases[] = {
        {"1 2 3", {"1", "2", "3"}},
        {"1,2,3", {"1", "2", "3"}},
        {"1, 2, 3", {"1,", "2,", "3"}},
        {" 1  2 ", {"", "1", "", "2", ""}},
        {"1,,2,", {"1", "", "2", ""}},
        {"0x01\n0x02", {"0x01\n0x02"}},
        {"7", {"7"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(spiTransferSeries::tokens(c.text), c.tokens) << c.text.toStdString();
}

// An empty refusal means the token is a byte. An out-of-range number also shows the value it was
// read as, so 0x1FF shows 511; from 2^63 up no value is shown. 1e400 counts as bad format, not as
// too large. Any trailing control or line-separating character makes the whole token bad.
TEST(spiTransferSeries, CheckToken_NamesTheFault)
{
    const struct
    {
        QString token;
        QString refusal;
    } cases[] = {
        {"0", ""},
        {"255", ""},
        {"0xff", ""},
        {"0XFF", ""},
        {"0b11111111", ""},
        {"+7", ""},
        {"256", "Out of byte range (0-255): 256 (256)"},
        {"-1", "Out of byte range (0-255): -1 (-1)"},
        {"0x1FF", "Out of byte range (0-255): 0x1FF (511)"},
        {"4294967296", "Out of byte range (0-255): 4294967296 (4294967296)"},
        // Read through a double, 2^63 - 1 rounds up to 2^63: past the signed range.
        {"9223372036854775807", "Out of byte range (0-255): 9223372036854775807"},
        {"9223372036854775808", "Out of byte range (0-255): 9223372036854775808"},
        {"18446744073709551616", "Out of byte range (0-255): 18446744073709551616"},
        {"1e400", "Invalid number format: 1e400"},
        // Texts the base test alone would take for a byte.
        {"0x", "Invalid number format: 0x"},
        {"0xZZ", "Invalid number format: 0xZZ"},
        {"0x0x5", "Invalid number format: 0x0x5"},
        {"ab0x", "Invalid number format: ab0x"},
        {"-0x5", "Invalid number format: -0x5"},
        {"0b", "Invalid number format: 0b"},
        {"0b102", "Invalid number format: 0b102"},
        {"10b1", "Invalid number format: 10b1"},
        {"1.5", "Invalid number format: 1.5"},
        {"0X1f", ""},
        {"0B101", ""},
        {"007", ""},
        {"zz", "Invalid number format: zz"},
        {"1\r", "Invalid number format: 1\r"},
        {"0x01\n", "Invalid number format: 0x01\n"},
        {"0b1\t", "Invalid number format: 0b1\t"},
        {QStringLiteral("0x01\u2028"), QStringLiteral("Invalid number format: 0x01\u2028")},
        {QStringLiteral("0x01\u0085"), QStringLiteral("Invalid number format: 0x01\u0085")},
        {QString("0x01") + QChar(0), QString("Invalid number format: 0x01") + QChar(0)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(spiTransferSeries::checkToken(c.token), c.refusal) << c.token.toStdString();
}

// With pin 1 and the third argument false, IO1 is driven high to select and low to release. The
// byte count 3 appears in both the transfer and the read.
TEST(spiTransferSeries, Build_ActiveHighOnIO1)
{
    const spiTransferSeries::Result result =
        spiTransferSeries::build(QStringLiteral("0x01 0x02 0x03"), 1, false);
    EXPECT_FALSE(result.refused());
    EXPECT_EQ(result.lines, (std::vector<spiTransferSeries::Line>{
                                {"SPI0 BEGIN", S::stateBeginSPI},
                                {"IO1 VALUE HIGH", S::stateSetCSPinHigh},
                                {"BUF0 CLEAR", S::stateBufferClear},
                                {"BUF0 WRITE 0 0x01 0x02 0x03", S::stateBufferWrite},
                                {"SPI0 TXRX BUF0 3", S::stateTransferSPI},
                                {"IO1 VALUE LOW", S::stateSetCSPinLow},
                                {"SPI0 END", S::stateEndSPI},
                                {"BUF0 READ 3", S::stateBufferRead},
                            }));
}

// Empty text is neither refused nor turned into lines. In "1 2 x 300" the first bad token, x, is
// the one named, though 300 is also out of range.
TEST(spiTransferSeries, Build_EmptyTextOrRefusal_GivesNoLine)
{
    EXPECT_TRUE(spiTransferSeries::build(QString(), 0, true).lines.empty());
    EXPECT_FALSE(spiTransferSeries::build(QString(), 0, true).refused());
    const spiTransferSeries::Result refused = spiTransferSeries::build(QStringLiteral("1 2 x 300"), 0, true);
    EXPECT_EQ(refused.refusal, "Invalid number format: x");
    EXPECT_TRUE(refused.lines.empty());
}

// A write opens for each full 32 bytes and one more follows, so a count that is a multiple of 32,
// zero included, ends with a write of no bytes. For example, n = 33 gives writes at 0 and 32 and 8
// + 1 = 9 lines.
TEST(spiTransferSeries, Build_BlockWritesFollowTheByteCount)
{
    for (int n : {0, 1, 31, 32, 33, 63, 64, 65, 100}) {
        QStringList bytes;
        for (int i = 0; i < n; ++i)
            bytes << QString::number(i % 256);
        // The trailing blank yields an empty last token, which must not count as a byte: the read
        // still names n.
        const spiTransferSeries::Result result = spiTransferSeries::build(bytes.join(u' ') + u' ', 0, true);
        ASSERT_FALSE(result.refused()) << n;
        ASSERT_EQ(result.lines.size(), size_t(8 + n / 32)) << n;
        QStringList written;
        for (int block = 0; block <= n / 32; ++block) {
            const spiTransferSeries::Line &write = result.lines.at(size_t(3 + block));
            EXPECT_EQ(write.second, S::stateBufferWrite);
            QStringList words = write.first.split(u' ');
            EXPECT_EQ(words.at(2), QString::number(block * 32)) << n;
            written += words.mid(3);
        }
        EXPECT_EQ(written, bytes) << n;
        EXPECT_EQ(result.lines.back().first, "BUF0 READ " + QString::number(n));
    }
}

// Whatever the text, a series is either refused whole or has the fixed shape,
// and no command line holds anything that would end a line on the wire.
TEST(spiTransferSeries, RandomTexts_NeverGiveABrokenSeries)
{
    // A fixed seed replays the same 20000 texts of up to 39 characters on each run, drawn from
    // digits, prefixes, signs, separators and line-breaking characters.
    std::mt19937 random(20261212);
    const QString alphabet = QStringLiteral("0123456789abcdefxXbB ,-+.\r\n\t\u2028");
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int length = int(random() % 40);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(qsizetype(random() % alphabet.size()));
        const spiTransferSeries::Result result = spiTransferSeries::build(text, random() % 2, random() % 2);
        if (result.refused()) {
            EXPECT_TRUE(result.lines.empty());
            EXPECT_TRUE(result.refusal.startsWith(QStringLiteral("Invalid number format: ")) ||
                        result.refusal.startsWith(QStringLiteral("Out of byte range (0-255): ")));
            continue;
        }
        // Only the empty text may pass with no lines; a text of blanks alone still gets the full
        // series.
        if (text.isEmpty()) {
            EXPECT_TRUE(result.lines.empty());
            continue;
        }
        ASSERT_GE(result.lines.size(), 8u) << text.toStdString();
        EXPECT_EQ(result.lines.front().first, "SPI0 BEGIN");
        EXPECT_EQ(result.lines.back().first.left(10), "BUF0 READ ");
        for (const spiTransferSeries::Line &line : result.lines)
            for (const QChar c : line.first)
                ASSERT_FALSE(c.category() == QChar::Other_Control || c == QChar::LineSeparator)
                    << text.toStdString();
    }
}
