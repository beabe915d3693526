/*
 * Checks replyFraming::normaliseChunk against a table of inputs. Each line end, whether CR LF, a
 * lone LF or a lone CR, comes out as CR LF, and only the first one is removed. A failing case is
 * reported by its name.
 */
#include "ui/connection/replyFraming.h"

#include <gtest/gtest.h>

namespace {

struct FramingCase
{
    const char *name;
    QString input;
    QString expected;
};

} // namespace

TEST(replyFraming, NormaliseChunk_MakesLineEndsCrLfAndDropsOnlyTheFirst)
{
    // For example, "a\n\rb" holds two separate line ends, so it becomes "a\r\n\r\nb"; dropping the
    // first CR LF leaves "a\r\nb".
    const FramingCase cases[] = {
        {"one reply", "-OK\r\n", "-OK"},
        {"two replies joined", "-OK\r\n-OK\r\n", "-OK-OK\r\n"},
        {"LF alone", "-FWVER 1.2\n", "-FWVER 1.2"},
        {"CR alone", "-FWVER 1.2\r", "-FWVER 1.2"},
        {"mixed ends", "-I2C0 SCAN 0x20\n-I2C0 SCAN 0x21\r-OK\r\n",
         "-I2C0 SCAN 0x20-I2C0 SCAN 0x21\r\n-OK\r\n"},
        {"no line end", "-ID 0x1234", "-ID 0x1234"},
        {"empty", "", ""},
        {"LF CR is two ends", "a\n\rb", "a\r\nb"},
        {"blank lines stay", "\r\n\r\n-OK\r\n", "\r\n-OK\r\n"},
    };
    for (const FramingCase &c : cases)
        EXPECT_EQ(replyFraming::normaliseChunk(c.input), c.expected) << c.name;
}
