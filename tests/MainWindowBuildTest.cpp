/*
 * Builds the main window singleton with its open-on-first-use hook off and checks it creates all
 * 171 form controls, stays one object and becomes adapterWindow's current window; the fixture
 * releases the instance around each test.
 */
#include "ui/main_window/MainWindow.h"

#include <gtest/gtest.h>

namespace {
// A window built for the test alone, without its Open hook.
class MainWindowBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MainWindow::releaseInstance();
        MainWindow::setOpensOnFirstUse(false);
    }
    void TearDown() override
    {
        MainWindow::releaseInstance();
        MainWindow::setOpensOnFirstUse(true);
    }
};
} // namespace

TEST_F(MainWindowBuild, FirstUse_BuildsAll171Controls)
{
    MainWindow &window = MainWindow::instance();
    EXPECT_EQ(window.controls().size(), 171u);
    EXPECT_EQ(&window, &MainWindow::instance());
    EXPECT_EQ(adapterWindow::current(), &window);
}
