// The editor's song list as a keyboard and a screen reader use it: a row is played from the
// keyboard and by a screen reader's action as by a double-click, the row that plays is told,
// and a row claims the focus only while the list has it.
#include "editorfixture.h"

#include "tests/common/accessibleevents.h"
#include "ui/editor/songlistaccessible.h"

#include <QAccessible>
#include <QTest>

#include <functional>

namespace {
using Strings = std::vector<std::string>;
const Strings kFour = {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"};

QAccessibleInterface* Row(const CPlayListDlg& dlg, int nRow)
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dlg.List());
    return list ? list->child(nRow) : nullptr;
}

// What a screen reader reads of the rows: "name (description)", top to bottom.
Strings RowsRead(const CPlayListDlg& dlg)
{
    Strings rows;
    for (int k = 0; k < dlg.List()->count(); ++k) {
        QAccessibleInterface* row = Row(dlg, k);
        if (!row)
            return rows;
        const QString description = row->text(QAccessible::Description);
        rows.push_back((row->text(QAccessible::Name) +
                        (description.isEmpty() ? QString() : " (" + description + ")"))
                           .toStdString());
    }
    return rows;
}

// The rows that claim the keyboard focus, and whether the list does.
std::vector<int> FocusedRows(const CPlayListDlg& dlg)
{
    std::vector<int> rows;
    for (int k = 0; k < dlg.List()->count(); ++k) {
        if (Row(dlg, k)->state().focused)
            rows.push_back(k);
    }
    return rows;
}

// The ways a person plays the third row.
struct CWayToPlay
{
    const char* szHow;
    std::function<void(CPlayListDlg&)> play;
};
const CWayToPlay kWaysToPlay[] = {
    {"a double-click",
     [](CPlayListDlg& dlg) { DoubleClick(dlg.List()->viewport(), RowCentre(dlg.List(), 2)); }},
    {"the play key on the selected row",
     [](CPlayListDlg& dlg) {
         dlg.List()->setFocus();
         dlg.List()->SelectRow(2);
         QTest::keyClick(dlg.List(), CDragListBox::kPlayKey);
     }},
    {"a screen reader's Play action on the row",
     [](CPlayListDlg& dlg) {
         QAccessibleActionInterface* actions = Row(dlg, 2)->actionInterface();
         ASSERT_NE(actions, nullptr);
         actions->doAction(CSongListAccessible::PlayAction());
     }},
};

} // namespace

// Every way to play a row does what the double-click does: while the jukebox is on, the moved
// rows are committed, "Click" sounds and the row's song plays, the editor staying open with the
// row selected; while it is off nothing at all happens.
TEST_F(CEditorTest, EveryWayToPlayARowDoesWhatTheDoubleClickDoes)
{
    for (const CWayToPlay& way : kWaysToPlay) {
        SCOPED_TRACE(way.szHow);
        for (const bool bOn : {false, true}) {
            SCOPED_TRACE(bOn ? "on" : "off");
            m_songs.ClearSongList();
            AddSongs(kFour);
            m_controller.SetCurrentSong(0);
            if (bOn)
                SwitchOn();
            m_engine.m_started.clear();
            m_sounds.m_played.clear();
            auto dlg = OpenEditor();
            dlg->Button(CPlayListDlg::kDown)->click(); // rows b a c d
            way.play(*dlg);

            EXPECT_TRUE(dlg->isVisible());
            if (!bOn) {
                EXPECT_TRUE(m_engine.m_started.empty());
                EXPECT_TRUE(m_sounds.m_played.empty());
                EXPECT_EQ(PathsInPlayOrder(), kFour) << "nothing committed";
                continue;
            }
            EXPECT_EQ(PathsInPlayOrder(),
                      (Strings{"/m/b.mp3", "/m/a.mp3", "/m/c.mp3", "/m/d.mp3"}));
            EXPECT_EQ(m_controller.CurrentSong(), 2);
            EXPECT_EQ(m_engine.m_started, Strings{"/m/c.mp3"});
            EXPECT_EQ(m_sounds.m_played, Strings{"Click"});
            EXPECT_EQ(dlg->List()->SelectedRow(), 2);
            m_controller.OnTurnOnOff();
        }
    }
}

// The play key is a key of the list alone: Enter still presses OK and Esc still cancels with
// the focus on the list, and neither plays a song.
TEST_F(CEditorTest, EnterAndEscKeepTheirMeaningsOnTheList)
{
    AddSongs(kFour);
    SwitchOn();
    for (const auto& [key, result] :
         {std::pair{Qt::Key_Return, QDialog::Accepted}, std::pair{Qt::Key_Enter, QDialog::Accepted},
          std::pair{Qt::Key_Escape, QDialog::Rejected}}) {
        auto dlg = OpenEditor();
        dlg->List()->setFocus();
        dlg->List()->SelectRow(1);
        QTest::keyClick(dlg->List(), key);
        EXPECT_FALSE(dlg->isVisible()) << key;
        EXPECT_EQ(dlg->result(), result) << key;
    }
    EXPECT_TRUE(m_engine.m_started.empty());
    EXPECT_EQ(m_sounds.m_played, (Strings{"Click", "Click", "Click"})) << "OK, OK, Cancel";
}

// A screen reader finds each row as a list item named by its song, with the actions Play (by
// the play key) and Toggle, which selects the row or takes the selection away.
TEST_F(CEditorTest, ScreenReadersFindTheRowsAndTheirActions)
{
    AddSongs(kFour);
    auto dlg = OpenEditor();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dlg->List());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Songs");
    ASSERT_EQ(list->childCount(), 4);
    EXPECT_EQ(RowsRead(*dlg), (Strings{"a.mp3", "b.mp3", "c.mp3", "d.mp3"}));

    QAccessibleInterface* row = list->child(3);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->parent(), list);
    EXPECT_EQ(list->indexOfChild(row), 3);
    EXPECT_EQ(list->childAt(row->rect().center().x(), row->rect().center().y()), row);
    QAccessibleActionInterface* actions = row->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(),
              QStringList({"Play", QAccessibleActionInterface::toggleAction()}));
    EXPECT_EQ(actions->keyBindingsForAction("Play"), QStringList{"Space"});

    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(dlg->List()->SelectedRow(), 3);
    EXPECT_TRUE(row->state().selected);
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(dlg->List()->SelectedRow(), -1);

    // A row keeps its interface while it moves.
    dlg->List()->SelectRow(1);
    dlg->Button(CPlayListDlg::kUp)->click();
    EXPECT_EQ(RowsRead(*dlg), (Strings{"b.mp3", "a.mp3", "c.mp3", "d.mp3"}));
    EXPECT_EQ(list->child(3), row);
}

// The row of the song that plays is described as playing, and only that row: the description
// follows the row when it moves and goes to the next song's row when the next song starts, and
// screen readers are told each time; after Turn Off, or for a dropped file, no row plays.
TEST_F(CEditorTest, TheRowThatPlaysIsToldToScreenReaders)
{
    AddSongs(kFour);
    m_controller.SetCurrentSong(1);
    m_controller.OnTurnOnOff(); // b plays
    auto dlg = OpenEditor();
    EXPECT_EQ(RowsRead(*dlg), (Strings{"a.mp3", "b.mp3 (Playing)", "c.mp3", "d.mp3"}));

    dlg->Button(CPlayListDlg::kUp)->click(); // b moves up with its row
    EXPECT_EQ(RowsRead(*dlg), (Strings{"b.mp3 (Playing)", "a.mp3", "c.mp3", "d.mp3"}));

    const CAccessibleEventRecorder heard;
    m_engine.EndSong();
    m_controller.AdvanceIfSongEnded(); // c plays: the committed order is still a b c d
    EXPECT_EQ(RowsRead(*dlg), (Strings{"b.mp3", "a.mp3", "c.mp3 (Playing)", "d.mp3"}));
    std::vector<std::pair<int, std::string>> told;
    for (const CAccessibleEventRecorder::CEvent& event : heard.Events()) {
        if (event.type == QAccessible::DescriptionChanged && event.object == dlg->List())
            told.emplace_back(event.nChild, event.name.toStdString());
    }
    EXPECT_EQ(told, (std::vector<std::pair<int, std::string>>{{0, "b.mp3"}, {2, "c.mp3"}}));

    m_controller.PlayDroppedFile("/elsewhere/dropped.mp3");
    EXPECT_EQ(RowsRead(*dlg), (Strings{"b.mp3", "a.mp3", "c.mp3", "d.mp3"}));
    m_controller.SetCurrentSong(3);
    m_controller.PlayCurrentSong();
    EXPECT_EQ(RowsRead(*dlg), (Strings{"b.mp3", "a.mp3", "c.mp3", "d.mp3 (Playing)"}));
    m_controller.OnTurnOnOff();
    EXPECT_EQ(RowsRead(*dlg), (Strings{"b.mp3", "a.mp3", "c.mp3", "d.mp3"}));
}

// Only the object that has the keyboard focus claims it: the current row while the list has
// the focus (the list then leaves it to the row), no row once another control has it.
TEST_F(CEditorTest, ARowClaimsTheFocusOnlyWhileTheListHasIt)
{
    AddSongs(kFour);
    auto dlg = OpenEditor();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dlg->List());

    dlg->List()->setFocus();
    dlg->List()->SelectRow(1);
    ASSERT_TRUE(dlg->List()->hasFocus());
    EXPECT_EQ(FocusedRows(*dlg), std::vector<int>{1});
    EXPECT_EQ(list->focusChild(), Row(*dlg, 1));
    EXPECT_FALSE(list->state().focused) << "the row has the focus, not the list as well";

    dlg->Button(CPlayListDlg::kOK)->setFocus();
    ASSERT_TRUE(dlg->Button(CPlayListDlg::kOK)->hasFocus());
    EXPECT_EQ(FocusedRows(*dlg), std::vector<int>{});
    EXPECT_EQ(list->focusChild(), nullptr);
    EXPECT_FALSE(list->state().focused);
    EXPECT_TRUE(Row(*dlg, 1)->state().selected) << "the row stays selected";
}
