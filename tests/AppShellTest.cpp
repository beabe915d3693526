/*
 * Checks the application shell's fixed facts: the version constants and their text, a single
 * instance() across threads, a build date parsed anew from BuildDate on each read, the legal
 * notice and the sole file type.
 */
#include "app/App.h"

#include <gtest/gtest.h>

#include <thread>

TEST(AppShell, Version_Is105Build89)
{
    EXPECT_EQ(App::MajorVersion, 1);
    EXPECT_EQ(App::MinorVersion, 0);
    EXPECT_EQ(App::BugVersion, 5);
    EXPECT_EQ(App::NonReleaseVersion, 89);
    EXPECT_EQ(App::StageCode, 0);
    EXPECT_EQ(App::versionText(), "1.0.5");
}

TEST(AppShell, Instance_IsTheSameFromEveryThread)
{
    App *fromWorker = nullptr;
    std::thread worker([&] { fromWorker = &App::instance(); });
    worker.join();
    EXPECT_EQ(fromWorker, &App::instance());
}

TEST(AppShell, BuildDate_IsANewObjectOnEveryRead)
{
    QDateTime first = App::buildDate();
    ASSERT_TRUE(first.isValid());
    // The parsed year must equal the first four characters of BuildDate, so that string begins
    // with the year.
    EXPECT_EQ(first.date().year(), QString::fromLatin1(App::BuildDate).left(4).toInt());
    // Changing this copy must leave the next read untouched, which shows each read yields a
    // separate value.
    first = first.addYears(-30);
    EXPECT_NE(App::buildDate(), first);
    EXPECT_EQ(App::buildDate().date(), QDate::fromString(QString::fromLatin1(App::BuildDate), Qt::ISODate));
}

TEST(AppShell, LegalNotice_NamesTheYearAndTheMaker)
{
    struct Case
    {
        int year;
    };
    for (const Case c : {Case{2019}, Case{2031}}) {
        const QString notice = App::legalNotice(c.year);
        EXPECT_TRUE(notice.contains(QString::number(c.year))) << c.year;
        EXPECT_TRUE(notice.contains(QLatin1String(App::CompanyName))) << c.year;
    }
}

TEST(AppShell, FileTypes_HoldOnlyIntelHex)
{
    ASSERT_EQ(std::size(App::FileTypes), 1u);
    EXPECT_STREQ(App::FileTypes[0].name, "Intel HEX");
    EXPECT_STREQ(App::FileTypes[0].extension, ".hex");
}
