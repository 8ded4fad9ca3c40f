// The skinned push button over the real compiled skins: which picture it shows in each state,
// the size it takes from its "U" picture, re-skinning, and clicks without any picture.
#include "app/resourcelookup.h"
#include "app/skinbutton.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using EFace = CSkinButton::EFace;

struct SChoiceCase
{
    const char* szWhat;
    bool bPressed, bFocused, bDisabled;
    bool bHasDown, bHasFocus, bHasDisabled;
    EFace expected;
};

class FaceChoice : public ::testing::TestWithParam<SChoiceCase>
{
};

TEST_P(FaceChoice, FollowsPressedThenFocusedThenDisabledThenUp)
{
    const SChoiceCase& c = GetParam();
    EXPECT_EQ(CSkinButton::ChooseFace(c.bPressed, c.bFocused, c.bDisabled, c.bHasDown,
                                      c.bHasFocus, c.bHasDisabled),
              c.expected)
        << c.szWhat;
}

INSTANTIATE_TEST_SUITE_P(
    SkinButton, FaceChoice,
    ::testing::Values(
        SChoiceCase{"idle shows U", false, false, false, true, true, true, EFace::Up},
        SChoiceCase{"pressed and focused shows D", true, true, false, true, true, true, EFace::Down},
        SChoiceCase{"focused shows F", false, true, false, true, true, true, EFace::Focus},
        SChoiceCase{"disabled shows X", false, false, true, true, true, true, EFace::Disabled},
        SChoiceCase{"pressed without D falls to F", true, true, false, false, true, true,
                    EFace::Focus},
        SChoiceCase{"pressed without D and not focused shows U", true, false, false, false, true,
                    true, EFace::Up},
        SChoiceCase{"focused without F falls to X when disabled", false, true, true, true, false,
                    true, EFace::Disabled},
        SChoiceCase{"focused without F shows U", false, true, false, true, false, true, EFace::Up},
        SChoiceCase{"disabled without X shows U", false, false, true, true, true, false,
                    EFace::Up},
        SChoiceCase{"only U: every state shows U", true, true, true, false, false, false,
                    EFace::Up}));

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

    CSkinButton* AddButton(const QString& caption, QPoint at = QPoint(17, 23),
                           QSize placeholder = QSize(50, 20))
    {
        auto* button = new CSkinButton(caption, m_window.get());
        button->setGeometry(QRect(at, placeholder));
        return button;
    }

    void ShowActive()
    {
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Puts the button into a state and returns what it paints.
    static QImage Painted(CSkinButton* button, bool bPressed, bool bFocused, bool bDisabled)
    {
        button->setEnabled(!bDisabled);
        if (bFocused)
            button->setFocus(Qt::OtherFocusReason);
        else
            button->clearFocus();
        button->setDown(bPressed);
        return Rgb(button->grab().toImage());
    }

    std::unique_ptr<QWidget> m_window;
};

struct SStateCase
{
    const char* szWhat;
    const char* szCaption;
    bool bPressed, bFocused, bDisabled;
    const char* szExpectedPicture;
};

class SkinnedButtonState : public SkinnedWindow, public ::testing::WithParamInterface<SStateCase>
{
};

TEST_P(SkinnedButtonState, PaintsExactlyThePictureOfItsState)
{
    const SStateCase& c = GetParam();
    CSkinButton* button = AddButton(QString::fromLatin1(c.szCaption));
    ASSERT_TRUE(button->AutoLoad());
    ShowActive();
    const QImage painted = Painted(button, c.bPressed, c.bFocused, c.bDisabled);
    if (c.bFocused && !c.bDisabled) {
        ASSERT_TRUE(button->hasFocus());
    }
    EXPECT_EQ(painted, Rgb(LoadBitmapResource(QString::fromLatin1(c.szExpectedPicture)).toImage()))
        << c.szWhat;
}

INSTANTIATE_TEST_SUITE_P(
    SkinButton, SkinnedButtonState,
    ::testing::Values(SStateCase{"idle", "TurnOn", false, false, false, "TURNONU"},
                      SStateCase{"pressed while focused", "TurnOn", true, true, false, "TURNOND"},
                      SStateCase{"focused", "TurnOn", false, true, false, "TURNONF"},
                      SStateCase{"disabled", "TurnOn", false, false, true, "TURNONX"},
                      SStateCase{"8-bit skin pressed", "PlayList", true, false, false, "PLAYLISTD"},
                      SStateCase{"mixed-depth X", "Adde", false, false, true, "ADDEX"},
                      SStateCase{"web link pressed", "WebLink", true, true, false, "WEBLINKU"},
                      SStateCase{"web link focused", "WebLink", false, true, false, "WEBLINKU"},
                      SStateCase{"web link disabled", "WebLink", false, false, true, "WEBLINKU"}));

struct SSizeCase
{
    const char* szCaption;
    QSize expected;
};

class SkinnedButtonSize : public SkinnedWindow, public ::testing::WithParamInterface<SSizeCase>
{
};

TEST_P(SkinnedButtonSize, TakesTheSizeOfItsUpPictureAndKeepsItsTopLeftCorner)
{
    const SSizeCase& c = GetParam();
    CSkinButton* button = AddButton(QString::fromLatin1(c.szCaption), QPoint(17, 23), QSize(66, 18));
    EXPECT_TRUE(button->AutoLoad());
    EXPECT_EQ(button->geometry(), QRect(QPoint(17, 23), c.expected)) << c.szCaption;
}

INSTANTIATE_TEST_SUITE_P(
    SkinButton, SkinnedButtonSize,
    ::testing::Values(SSizeCase{"Up", QSize(195, 23)}, SSizeCase{"Down", QSize(195, 23)},
                      SSizeCase{"Delete", QSize(131, 40)}, SSizeCase{"Load", QSize(131, 40)},
                      SSizeCase{"Save", QSize(131, 40)}, SSizeCase{"Cancel", QSize(131, 40)},
                      SSizeCase{"OK", QSize(131, 40)}, SSizeCase{"Adde", QSize(131, 40)},
                      SSizeCase{"Help", QSize(131, 40)}, SSizeCase{"PlayList", QSize(131, 40)},
                      SSizeCase{"About", QSize(131, 40)}, SSizeCase{"PlayNext", QSize(131, 40)},
                      SSizeCase{"TurnOn", QSize(131, 40)}, SSizeCase{"WebLink", QSize(131, 15)},
                      // Captions are matched in any letter case.
                      SSizeCase{"turnoff", QSize(131, 40)}));

TEST_F(SkinnedWindow, ReskinFromTurnOnToTurnOffSwapsEveryStatePicture)
{
    CSkinButton* button = AddButton(QStringLiteral("TurnOn"));
    ASSERT_TRUE(button->AutoLoad());
    ShowActive();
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
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(45, 14));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(SkinnedWindow, SkinnedButtonClicksOnReleaseInsideOnly)
{
    CSkinButton* button = AddButton(QStringLiteral("PlayNext"));
    ASSERT_TRUE(button->AutoLoad());
    ShowActive();
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(60, 20));
    EXPECT_EQ(button->CurrentFace(), EFace::Down);
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(60, 20));
    EXPECT_EQ(clicked.count(), 1);
}

} // namespace
