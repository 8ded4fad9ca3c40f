// A key belongs to the window that received its press until it is let go.
#include "app/keyowner.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A window that counts the key events that reach it and ends at Esc, as a dialog does.
class CCountingDialog final : public QDialog
{
public:
    int m_nPresses = 0;
    int m_nReleases = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        ++m_nPresses;
        QDialog::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        ++m_nReleases;
        QDialog::keyReleaseEvent(event);
    }
};

class KeyOwnershipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_below.show();
        m_over.show();
    }
    CKeyOwnership m_ownership;
    CCountingDialog m_below;
    CCountingDialog m_over;
};

// Sends a key event with the window system's time of it, as a real keyboard's event carries.
void SendKey(QWidget& window, QEvent::Type type, int key, quint64 nTime, bool bRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), bRepeat);
    event.setTimestamp(nTime);
    QCoreApplication::sendEvent(&window, &event);
}

struct CRepeatCase
{
    const char* name;
    // Sends the repeats of a held key, and its release, to the window, from the given time.
    void (*repeat)(QWidget& window, int key, quint64 nTime);
};

class KeyRepeatTest : public KeyOwnershipTest, public ::testing::WithParamInterface<CRepeatCase>
{
};

TEST_P(KeyRepeatTest, EscThatEndsTheDialogOverDoesNotEndTheWindowBelow)
{
    SendKey(m_over, QEvent::KeyPress, Qt::Key_Escape, 1000);
    ASSERT_FALSE(m_over.isVisible());
    // The key stays down, repeats, and is let go with the window below focused.
    GetParam().repeat(m_below, Qt::Key_Escape, 1660);
    EXPECT_TRUE(m_below.isVisible());
    EXPECT_EQ(m_below.m_nPresses, 0);
    EXPECT_EQ(m_below.m_nReleases, 0);

    // Pressed again later, the key is the window's own.
    SendKey(m_below, QEvent::KeyPress, Qt::Key_Escape, 2500);
    EXPECT_FALSE(m_below.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Repeats, KeyRepeatTest,
    ::testing::Values(
        // X11 sends each repeat as a release and a press at one moment.
        CRepeatCase{"ReleaseAndPressAtOneMoment",
                    [](QWidget& window, int key, quint64 nTime) {
                        for (quint64 n = 0; n < 3; ++n) {
                            SendKey(window, QEvent::KeyRelease, key, nTime + 40 * n);
                            SendKey(window, QEvent::KeyPress, key, nTime + 40 * n);
                        }
                        SendKey(window, QEvent::KeyRelease, key, nTime + 120);
                    }},
        // Other platforms mark the presses of a held key as repeats.
        CRepeatCase{"PressesMarkedAsRepeats",
                    [](QWidget& window, int key, quint64 nTime) {
                        for (quint64 n = 0; n < 3; ++n)
                            SendKey(window, QEvent::KeyPress, key, nTime + 40 * n, true);
                        SendKey(window, QEvent::KeyRelease, key, nTime + 120);
                    }}),
    [](const ::testing::TestParamInfo<CRepeatCase>& info) { return info.param.name; });

TEST_F(KeyOwnershipTest, OtherKeysAndTheOwnersOwnEventsPass)
{
    QTest::keyPress(&m_over, Qt::Key_A);
    // Another key is free for any window while A is down in the one over it.
    QTest::keyClick(&m_below, Qt::Key_B);
    EXPECT_EQ(m_below.m_nPresses, 1);
    EXPECT_EQ(m_below.m_nReleases, 1);
    QTest::keyRelease(&m_over, Qt::Key_A);
    EXPECT_EQ(m_over.m_nPresses, 1);
    EXPECT_EQ(m_over.m_nReleases, 1);
    QTest::keyClick(&m_below, Qt::Key_A);
    EXPECT_EQ(m_below.m_nPresses, 2);
    EXPECT_EQ(m_below.m_nReleases, 2);
}

// A menu that closes at Enter may leave the release to no window of the program: the next
// press is a new keystroke of the window that gets it, and its release is that window's too.
TEST_F(KeyOwnershipTest, APressAfterALostReleaseBelongsToItsWindow)
{
    auto gone = std::make_unique<CCountingDialog>();
    gone->show();
    SendKey(*gone, QEvent::KeyPress, Qt::Key_Return, 1000);
    gone.reset();
    SendKey(m_below, QEvent::KeyPress, Qt::Key_Return, 1900);
    SendKey(m_below, QEvent::KeyRelease, Qt::Key_Return, 1950);
    EXPECT_EQ(m_below.m_nPresses, 1);
    EXPECT_EQ(m_below.m_nReleases, 1);
}

} // namespace
