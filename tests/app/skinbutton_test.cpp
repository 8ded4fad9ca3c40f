// The skinned push button over the real compiled skins: which picture it shows in each state,
// the size it takes from its "U" picture, re-skinning, and clicks without any picture.
#include "app/resourcelookup.h"
#include "app/skinbutton.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using EFace = CSkinButton::EFace;

// One row for ChooseFace: the button's state, which pictures exist besides the up one, and the
// face that must come out. The values are given by position, so the order of the fields must match
// the rows below.
struct CChoiceCase
{
    const char* szWhat;
    bool bPressed, bFocused, bDisabled;
    bool bHasDown, bHasFocus, bHasDisabled;
    EFace expected;
};

class FaceChoice : public ::testing::TestWithParam<CChoiceCase>
{
};

// ChooseFace is called without a button, so the rows can combine states that a real widget does
// not hold together, such as focused and disabled.
TEST_P(FaceChoice, FollowsPressedThenFocusedThenDisabledThenUp)
{
    const CChoiceCase& c = GetParam();
    EXPECT_EQ(CSkinButton::ChooseFace(c.bPressed, c.bFocused, c.bDisabled, c.bHasDown, c.bHasFocus,
                                      c.bHasDisabled),
              c.expected)
        << c.szWhat;
}

// A state counts when its picture exists; otherwise the next one in the order is tried. Pressed
// and focused without D gives F, pressed alone without D gives U, and focused and disabled without
// F gives X. The last row sets all three states with no picture but U, and so ends at Up.
INSTANTIATE_TEST_SUITE_P(
    SkinButton, FaceChoice,
    ::testing::Values(
        CChoiceCase{"idle shows U", false, false, false, true, true, true, EFace::Up},
        CChoiceCase{"pressed and focused shows D", true, true, false, true, true, true,
                    EFace::Down},
        CChoiceCase{"focused shows F", false, true, false, true, true, true, EFace::Focus},
        CChoiceCase{"disabled shows X", false, false, true, true, true, true, EFace::Disabled},
        CChoiceCase{"pressed without D falls to F", true, true, false, false, true, true,
                    EFace::Focus},
        CChoiceCase{"pressed without D and not focused shows U", true, false, false, false, true,
                    true, EFace::Up},
        CChoiceCase{"focused without F falls to X when disabled", false, true, true, true, false,
                    true, EFace::Disabled},
        CChoiceCase{"focused without F shows U", false, true, false, true, false, true, EFace::Up},
        CChoiceCase{"disabled without X shows U", false, false, true, true, true, false, EFace::Up},
        CChoiceCase{"only U: every state shows U", true, true, true, false, false, false,
                    EFace::Up}));

// QImage's comparison finds images of different formats unequal even when they look the same. Both
// sides of a comparison go through here, so that the depth a skin was stored in does not matter.
QImage Rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// A real window holding one skinned button, shown and active so that focus is real.
class SkinnedWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(400, 200);
    }

    // The placeholder stands for the size a layout gives before any skin is loaded. AddButton does
    // not load pictures; the test calls AutoLoad itself, so that it can check the result.
    CSkinButton* AddButton(const QString& caption, QPoint at = QPoint(17, 23),
                           QSize placeholder = QSize(50, 20))
    {
        // The window is the parent and deletes the button, so tests keep a plain pointer and must
        // not delete it.
        auto* button = new CSkinButton(caption, m_window.get());
        button->setGeometry(QRect(at, placeholder));
        return button;
    }

    void ShowActive()
    {
        m_window->show();
        m_window->activateWindow();
        // A widget has the focus only while its window is active, so without this wait a focused
        // state could be painted as the up picture.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Puts the button into a state and returns what it paints.
    static QImage Painted(CSkinButton* button, bool bPressed, bool bFocused, bool bDisabled)
    {
        // The order matters. A disabled widget cannot take the focus, so enabling comes first.
        // Disabling a button or moving the focus away from it also lets it up again, so setDown
        // comes last or the pressed state would be lost.
        button->setEnabled(!bDisabled);
        if (bFocused)
            button->setFocus(Qt::OtherFocusReason);
        else
            button->clearFocus();
        button->setDown(bPressed);
        // grab() paints the widget at once into a pixmap, so no event loop has to run between
        // setting the state and reading the picture.
        return Rgb(button->grab().toImage());
    }

    // Made anew in SetUp for each test and destroyed with the fixture, together with the buttons
    // added to it.
    std::unique_ptr<QWidget> m_window;
};

struct CStateCase
{
    const char* szWhat;
    const char* szCaption;
    bool bPressed, bFocused, bDisabled;
    // Resource name of the picture: the caption in capitals and a letter for the state, as in
    // TURNONU for "TurnOn" at rest.
    const char* szExpectedPicture;
};

// SkinnedWindow is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SkinnedButtonState : public SkinnedWindow, public ::testing::WithParamInterface<CStateCase>
{
};

TEST_P(SkinnedButtonState, PaintsExactlyThePictureOfItsState)
{
    const CStateCase& c = GetParam();
    CSkinButton* button = AddButton(QString::fromLatin1(c.szCaption));
    ASSERT_TRUE(button->AutoLoad());
    ShowActive();
    const QImage painted = Painted(button, c.bPressed, c.bFocused, c.bDisabled);
    // Confirms that the focus was real, so that a wrong picture is not the fault of the window
    // system. A disabled button cannot hold the focus and is left out.
    if (c.bFocused && !c.bDisabled) {
        ASSERT_TRUE(button->hasFocus());
    }
    // The expected picture is loaded by its own name and not asked of the button, so a button that
    // picked the wrong resource is found out.
    EXPECT_EQ(painted, Rgb(LoadBitmapResource(QString::fromLatin1(c.szExpectedPicture)).toImage()))
        << c.szWhat;
}

INSTANTIATE_TEST_SUITE_P(
    SkinButton, SkinnedButtonState,
    ::testing::Values(CStateCase{"idle", "TurnOn", false, false, false, "TURNONU"},
                      CStateCase{"pressed while focused", "TurnOn", true, true, false, "TURNOND"},
                      CStateCase{"focused", "TurnOn", false, true, false, "TURNONF"},
                      CStateCase{"disabled", "TurnOn", false, false, true, "TURNONX"},
                      CStateCase{"8-bit skin pressed", "PlayList", true, false, false, "PLAYLISTD"},
                      CStateCase{"mixed-depth X", "Adde", false, false, true, "ADDEX"},
                      // The web link has no pressed or disabled picture: those states fall
                      // through to the focused one, else the up one.
                      CStateCase{"web link focused", "WebLink", false, true, false, "WEBLINKF"},
                      CStateCase{"web link pressed while focused", "WebLink", true, true, false,
                                 "WEBLINKF"},
                      CStateCase{"web link pressed", "WebLink", true, false, false, "WEBLINKU"},
                      CStateCase{"web link disabled", "WebLink", false, false, true, "WEBLINKU"}));

struct CSizeCase
{
    const char* szCaption;
    QSize expected;
};

class SkinnedButtonSize : public SkinnedWindow, public ::testing::WithParamInterface<CSizeCase>
{
};

TEST_P(SkinnedButtonSize, TakesTheSizeOfItsUpPictureAndKeepsItsTopLeftCorner)
{
    const CSizeCase& c = GetParam();
    // The placeholder of 66 by 18 differs from the expected sizes in the table, so the geometry
    // check passes only if AutoLoad really resized the button. The corner at (17, 23) must not
    // move.
    CSkinButton* button =
        AddButton(QString::fromLatin1(c.szCaption), QPoint(17, 23), QSize(66, 18));
    EXPECT_TRUE(button->AutoLoad());
    EXPECT_EQ(button->geometry(), QRect(QPoint(17, 23), c.expected)) << c.szCaption;
}

INSTANTIATE_TEST_SUITE_P(
    SkinButton, SkinnedButtonSize,
    ::testing::Values(CSizeCase{"Up", QSize(195, 23)}, CSizeCase{"Down", QSize(195, 23)},
                      CSizeCase{"Delete", QSize(131, 40)}, CSizeCase{"Load", QSize(131, 40)},
                      CSizeCase{"Save", QSize(131, 40)}, CSizeCase{"Cancel", QSize(131, 40)},
                      CSizeCase{"OK", QSize(131, 40)}, CSizeCase{"Adde", QSize(131, 40)},
                      CSizeCase{"Help", QSize(131, 40)}, CSizeCase{"PlayList", QSize(131, 40)},
                      CSizeCase{"About", QSize(131, 40)}, CSizeCase{"PlayNext", QSize(131, 40)},
                      CSizeCase{"TurnOn", QSize(131, 40)}, CSizeCase{"WebLink", QSize(131, 15)},
                      // Captions are matched in any letter case.
                      CSizeCase{"turnoff", QSize(131, 40)}));

TEST_F(SkinnedWindow, ReskinFromTurnOnToTurnOffSwapsEveryStatePicture)
{
    CSkinButton* button = AddButton(QStringLiteral("TurnOn"));
    ASSERT_TRUE(button->AutoLoad());
    ShowActive();
    // Called on a button that is already skinned and shown. The four states are painted
    // afterwards, so a single picture left over from TurnOn would fail its row.
    button->Reskin(QStringLiteral("TurnOff"));

    EXPECT_EQ(button->Caption(), QStringLiteral("TurnOff"));
    EXPECT_EQ(button->geometry(), QRect(17, 23, 131, 40));
    struct
    {
        bool bPressed, bFocused, bDisabled;
        const char* szPicture;
    } const states[] = {{false, false, false, "TURNOFFU"},
                        {true, true, false, "TURNOFFD"},
                        {false, true, false, "TURNOFFF"},
                        {false, false, true, "TURNOFFX"}};
    for (const auto& s : states) {
        EXPECT_EQ(Painted(button, s.bPressed, s.bFocused, s.bDisabled),
                  Rgb(LoadBitmapResource(QString::fromLatin1(s.szPicture)).toImage()))
            << s.szPicture;
    }
}

TEST_F(SkinnedWindow, ButtonWithoutPicturesKeepsItsSizeAndStillClicks)
{
    // "Add" is not the editor's caption ("Adde"): no skin exists for it.
    CSkinButton* button = AddButton(QStringLiteral("Add"), QPoint(30, 40), QSize(90, 28));
    EXPECT_FALSE(button->AutoLoad());
    EXPECT_FALSE(button->HasFace(EFace::Up));
    EXPECT_EQ(button->geometry(), QRect(30, 40, 90, 28));
    ShowActive();

    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // The point is the middle of the 90 by 28 button, which kept its size because no picture was
    // loaded.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(45, 14));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(SkinnedWindow, SkinnedButtonClicksOnReleaseInsideOnly)
{
    CSkinButton* button = AddButton(QStringLiteral("PlayNext"));
    ASSERT_TRUE(button->AutoLoad());
    ShowActive();
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    // Press and release are sent apart so that the moment between them can be seen: the down
    // picture is showing and no click has been counted yet. The point lies well inside the 131 by
    // 40 picture.
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(60, 20));
    EXPECT_EQ(button->CurrentFace(), EFace::Down);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(60, 20));
    EXPECT_EQ(clicked.count(), 1);
}

// The spoken name can differ from the caption: "Adde" is read as "Add" and "Up" as "Move up".
// "Unheard" shows that a caption without words of its own is read as it stands.
TEST(SkinButtonAccessibility, ScreenReadersHearPlainWordsAndTheTooltip)
{
    const struct
    {
        const char* szCaption;
        const char* szSpoken;
    } cases[] = {
        {"TurnOn", "Turn on"},     {"TurnOff", "Turn off"},
        {"PlayNext", "Play next"}, {"PlayList", "Play list"},
        {"About", "About"},        {"WebLink", "Visit the web site"},
        {"Help", "Help"},          {"OK", "OK"},
        {"Cancel", "Cancel"},      {"Up", "Move up"},
        {"Down", "Move down"},     {"Delete", "Delete"},
        {"Adde", "Add"},           {"Load", "Load"},
        {"Save", "Save"},          {"Unheard", "Unheard"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCaption);
        QWidget window;
        auto* button = new CSkinButton(QString::fromLatin1(c.szCaption), &window);
        button->AutoLoad();
        button->setToolTip(QStringLiteral("What it does"));
        // Qt keeps and deletes this interface along with the button, so the test must not delete
        // it.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromLatin1(c.szSpoken));
        EXPECT_EQ(spoken->text(QAccessible::Description), "What it does");
        EXPECT_EQ(spoken->role(), QAccessible::Button);
        // The caption still names the pictures.
        EXPECT_EQ(button->Caption(), QString::fromLatin1(c.szCaption));
    }
}

TEST(SkinButtonAccessibility, TheNameFollowsAReskin)
{
    QWidget window;
    auto* power = new CSkinButton(QStringLiteral("TurnOn"), &window);
    power->setToolTip(QStringLiteral("Start and Stop playing a song"));
    power->Reskin(QStringLiteral("TurnOff"));
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(power);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Turn off");
    EXPECT_EQ(spoken->text(QAccessible::Description), "Start and Stop playing a song");
    // The same interface is asked again after the second change, so the name must follow the
    // present caption and not one remembered from the first query.
    power->Reskin(QStringLiteral("TurnOn"));
    EXPECT_EQ(spoken->text(QAccessible::Name), "Turn on");
}

} // namespace

// The keypad's Enter arrives with KeypadModifier, which must not count as a modifier held by the
// user. Shift, Control and Alt do count and stop the click.
TEST(SkinButtonEnter, EnterWithoutOtherModifiersClicksTheGivenButton)
{
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool bClicks;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true},       {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Enter, Qt::NoModifier, true},        {Qt::Key_Return, Qt::ShiftModifier, false},
        {Qt::Key_Return, Qt::ControlModifier, false}, {Qt::Key_Enter, Qt::AltModifier, false},
        {Qt::Key_Escape, Qt::NoModifier, false},      {Qt::Key_Space, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(QKeyCombination(c.modifiers, c.key)).toString().toStdString());
        QWidget window;
        auto* button = new CSkinButton(QStringLiteral("OK"), &window);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        // The event is handed straight to ClickOnEnter and never sent to the widget, so a counted
        // click can come only from that call. Its result must agree with the spy's count.
        const QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(ClickOnEnter(&press, button), c.bClicks);
        EXPECT_EQ(clicked.count(), c.bClicks ? 1 : 0);
    }
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_FALSE(ClickOnEnter(&enter, nullptr)) << "no button: the dialog's own handling goes on";
}
