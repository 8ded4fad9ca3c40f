/*
 * Changes the order of the rows with buttons, keys and drags, deletes rows, and checks when each
 * change reaches the song list. Moves and drags alter only the dialog's rows until OK, or a
 * double-click on a row while the jukebox is on, commits them; Cancel drops what is not committed,
 * and Save writes the order committed so far. A deletion goes to the song list at once and adjusts
 * what plays next. Most tests start from the same four songs and set the current number before
 * OpenEditor, since it decides which row is selected.
 */
#include "editorfixture.h"

#include "app/skinbutton.h"

#include <QKeyEvent>

namespace {
using Strings = std::vector<std::string>;
const Strings kFour = {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"};
} // namespace

TEST_F(CEditorTest, UpAndDownAtTheEdges)
{
    struct Case
    {
        const char* name;
        int nSelected;
        int nButton;
        Strings rows;
        int nSelectedAfter;
    };
    // The song current at opening gives the selected row: from 2, Up swaps c with b and the
    // selection follows to 1. With nothing selected the buttons differ: Up selects row 0 without
    // moving anything, Down leaves -1.
    const Case cases[] = {
        {"Up moves the row one place",
         2,
         CPlayListDlg::kUp,
         {"a.mp3", "c.mp3", "b.mp3", "d.mp3"},
         1},
        {"Up on the first row", 0, CPlayListDlg::kUp, {"a.mp3", "b.mp3", "c.mp3", "d.mp3"}, 0},
        {"Up with no row selected selects the first",
         -1,
         CPlayListDlg::kUp,
         {"a.mp3", "b.mp3", "c.mp3", "d.mp3"},
         0},
        {"Down moves the row one place",
         1,
         CPlayListDlg::kDown,
         {"a.mp3", "c.mp3", "b.mp3", "d.mp3"},
         2},
        {"Down on the last row", 3, CPlayListDlg::kDown, {"a.mp3", "b.mp3", "c.mp3", "d.mp3"}, 3},
        {"Down with no row selected",
         -1,
         CPlayListDlg::kDown,
         {"a.mp3", "b.mp3", "c.mp3", "d.mp3"},
         -1},
    };
    AddSongs(kFour);
    // A dialog that goes away without being accepted leaves the song list alone, so each case
    // starts again from a b c d although the songs are added once.
    for (const Case& c : cases) {
        m_controller.SetCurrentSong(c.nSelected);
        auto dlg = OpenEditor();
        dlg->Button(c.nButton)->click();
        EXPECT_EQ(RowTexts(*dlg), c.rows) << c.name;
        EXPECT_EQ(dlg->List()->SelectedRow(), c.nSelectedAfter) << c.name;
    }
    EXPECT_TRUE(m_sounds.m_played.empty()) << "Up and Down are silent";
}

TEST_F(CEditorTest, DoubleClickOnUpMovesTwoPlaces)
{
    AddSongs(kFour);
    m_controller.SetCurrentSong(3);
    auto dlg = OpenEditor();
    CSkinButton* up = dlg->Button(CPlayListDlg::kUp);
    // The second press of a double-click counts as a click of its own. The selection travels with
    // the row, so both clicks move d: from 3 to 2, then to 1.
    DoubleClick(up, QPoint(5, 5));
    EXPECT_EQ(RowTexts(*dlg), (Strings{"a.mp3", "d.mp3", "b.mp3", "c.mp3"}));
    EXPECT_EQ(dlg->List()->SelectedRow(), 1);
}

TEST_F(CEditorTest, MovesThenCancelKeepThePlayOrder)
{
    AddSongs(kFour);
    auto dlg = OpenEditor();
    dlg->Button(CPlayListDlg::kDown)->click();
    dlg->Button(CPlayListDlg::kDown)->click();
    ASSERT_EQ(RowTexts(*dlg), (Strings{"b.mp3", "c.mp3", "a.mp3", "d.mp3"}));

    dlg->Button(CPlayListDlg::kCancel)->click();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(PathsInPlayOrder(), kFour);
    EXPECT_EQ(m_sounds.m_played, Strings{"Click"});
}

TEST_F(CEditorTest, EscAndTheCloseBoxCancelToo)
{
    AddSongs(kFour);
    for (bool bEsc : {true, false}) {
        m_sounds.m_played.clear();
        auto dlg = OpenEditor();
        dlg->Button(CPlayListDlg::kDown)->click();
        if (bEsc) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(dlg.get(), &esc);
        } else {
            dlg->close();
        }
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
        EXPECT_EQ(PathsInPlayOrder(), kFour) << (bEsc ? "Esc" : "close box");
        EXPECT_EQ(m_sounds.m_played, Strings{"Click"});
    }
}

TEST_F(CEditorTest, MovesThenOkChangeThePlayOrder)
{
    AddSongs(kFour);
    m_controller.SetCurrentSong(1);
    auto dlg = OpenEditor();
    dlg->Button(CPlayListDlg::kDown)->click(); // b below c
    dlg->Button(CPlayListDlg::kOK)->click();

    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(PathsInPlayOrder(), (Strings{"/m/a.mp3", "/m/c.mp3", "/m/b.mp3", "/m/d.mp3"}));
    // A move leaves the current number alone although b went from 1 to 2. A deletion before the
    // current song follows the other rule and shifts the number, so that the song stays current.
    EXPECT_EQ(m_controller.CurrentSong(), 1)
        << "the number stays; it now names the song at its place";
    EXPECT_EQ(m_songs.FindSongByIndex(m_controller.CurrentSong()).path, "/m/c.mp3");
    EXPECT_EQ(m_sounds.m_played, Strings{"Click"});
}

TEST_F(CEditorTest, MovesThenSaveWriteTheCommittedOrder)
{
    AddSongs(kFour);
    auto dlg = OpenEditor();
    dlg->Button(CPlayListDlg::kDown)->click();
    m_saveAnswer = QString::fromStdString(FolderFile("saved.tvl"));
    dlg->Button(CPlayListDlg::kSave)->click();

    QFile saved(m_saveAnswer);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The rows show b a c d, but Save doesn't commit them and the file gets the song list's order.
    // Each path ends in \r\n, the last one too; the file is opened without text mode so that these
    // bytes are read unchanged.
    EXPECT_EQ(saved.readAll().toStdString(), "/m/a.mp3\r\n/m/b.mp3\r\n/m/c.mp3\r\n/m/d.mp3\r\n");
    EXPECT_EQ(RowTexts(*dlg), (Strings{"b.mp3", "a.mp3", "c.mp3", "d.mp3"})) << "rows stay";
}

TEST_F(CEditorTest, DoubleClickOnARowWhileOffDoesNothing)
{
    AddSongs(kFour);
    auto dlg = OpenEditor();
    dlg->Button(CPlayListDlg::kDown)->click();
    // Row 2 holds c, yet the current number stays 0: while off, a double-click neither commits the
    // rows nor chooses a song.
    DoubleClick(dlg->List()->viewport(), RowCentre(dlg->List(), 2));

    EXPECT_TRUE(m_engine.m_started.empty());
    EXPECT_TRUE(m_sounds.m_played.empty());
    EXPECT_EQ(m_controller.CurrentSong(), 0);
    EXPECT_EQ(PathsInPlayOrder(), kFour) << "nothing committed";
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(CEditorTest, DoubleClickOnARowWhileOnCommitsPlaysAndStaysOpen)
{
    AddSongs(kFour);
    SwitchOn();
    auto dlg = OpenEditor();
    dlg->Button(CPlayListDlg::kDown)->click(); // rows b a c d
    // The commit has to come before the play. So far row 0 holds b only in the dialog, while
    // number 0 in the song list still means a, so playing first would start /m/a.mp3.
    DoubleClick(dlg->List()->viewport(), RowCentre(dlg->List(), 0));

    EXPECT_EQ(PathsInPlayOrder(), (Strings{"/m/b.mp3", "/m/a.mp3", "/m/c.mp3", "/m/d.mp3"}));
    EXPECT_EQ(m_controller.CurrentSong(), 0);
    EXPECT_EQ(m_engine.m_started, Strings{"/m/b.mp3"});
    EXPECT_EQ(m_view.m_title, "b - The Tavoro Jukebox");
    EXPECT_EQ(m_sounds.m_played, Strings{"Click"});
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->List()->SelectedRow(), 0);

    // A later Cancel keeps what the double-click committed.
    dlg->Button(CPlayListDlg::kCancel)->click();
    EXPECT_EQ(PathsInPlayOrder(), (Strings{"/m/b.mp3", "/m/a.mp3", "/m/c.mp3", "/m/d.mp3"}));
}

TEST_F(CEditorTest, DeletingThePlayingSongKeepsItPlayingAndTheNextOneFollows)
{
    AddSongs(kFour);
    SwitchOn();
    m_controller.SetCurrentSong(1);
    m_controller.PlayCurrentSong();
    ASSERT_EQ(m_engine.m_started, Strings{"/m/b.mp3"});

    auto dlg = OpenEditor();
    ASSERT_EQ(dlg->List()->SelectedRow(), 1);
    dlg->Button(CPlayListDlg::kDelete)->click();

    EXPECT_EQ(m_engine.m_started, Strings{"/m/b.mp3"});
    EXPECT_EQ(m_engine.m_nStops, 0) << "the song goes on";
    EXPECT_EQ(RowTexts(*dlg), (Strings{"a.mp3", "c.mp3", "d.mp3"}));
    EXPECT_EQ(dlg->List()->SelectedRow(), 0);
    EXPECT_EQ(m_sounds.m_played, Strings{"Click"});
    // Read while the dialog is still open: unlike a move, a deletion reaches the song list at
    // once, so the Cancel below can't bring b back.
    EXPECT_EQ(PathsInPlayOrder(), (Strings{"/m/a.mp3", "/m/c.mp3", "/m/d.mp3"}))
        << "indexes stay whole";

    // When it ends, the song that followed it plays next, and Cancel loses nothing.
    dlg->Button(CPlayListDlg::kCancel)->click();
    // Stands for the song running out. c has moved into b's old place, number 1, and must come
    // next; counting on from 1 to 2 would play d and skip c.
    m_engine.m_bPlaying = false;
    m_controller.AdvanceIfSongEnded();
    EXPECT_EQ(m_engine.m_started.back(), "/m/c.mp3");
}

// Deleting a song at, before or after the current one never skips a song: with the jukebox on,
// the end of the playing song (and, instead, Play Next) goes to the song that followed it in
// the list as it was; with the jukebox off, Turn On plays the song that now holds the place.
TEST_F(CEditorTest, DeleteNeverSkipsASong)
{
    struct Case
    {
        const char* name;
        bool bOn;
        int nCurrent;
        int nDeletedRow;
        const char* next;      // on: what the song's end plays; off: what Turn On plays
        const char* afterThat; // on: the end of that song; off: Play Next after Turn On
    };
    // Deleting a while c plays leaves b c d with c at 1, so d is next and then the list wraps to
    // b. Deleting d while it plays leaves a b c, and the wrap leads to a. While off, deleting b at
    // 1 puts c in its place, and Turn On plays c itself, not the song after it.
    const Case cases[] = {
        {"on: the playing first song", true, 0, 0, "b", "c"},
        {"on: a song before the playing one", true, 2, 0, "d", "b"},
        {"on: the playing song in the middle", true, 1, 1, "c", "d"},
        {"on: a song after the playing one", true, 1, 2, "d", "a"},
        {"on: the playing last song", true, 3, 3, "a", "b"},
        {"on: the first song while the last plays", true, 3, 0, "b", "c"},
        {"on: the last song while the first plays", true, 0, 3, "b", "c"},
        {"off: the current first song", false, 0, 0, "b", "c"},
        {"off: a song before the current one", false, 2, 0, "c", "d"},
        {"off: the current song in the middle", false, 1, 1, "c", "d"},
        {"off: a song after the current one", false, 1, 2, "b", "d"},
        {"off: the current last song", false, 3, 3, "a", "b"},
    };
    auto path = [](const char* song) { return "/m/" + std::string(song) + ".mp3"; };
    for (const Case& c : cases) {
        for (const bool bPlayNext : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bPlayNext ? ", then Play Next" : ", then the end"));
            // The passes share one fixture, so songs, power, engine record and current number are
            // put back each time. The engine is assigned to in place, so references to m_engine
            // stay valid.
            m_songs.ClearSongList();
            AddSongs(kFour);
            if (m_controller.IsOn())
                m_controller.ClearPowerFlag();
            m_engine = CFakeEngine();
            m_controller.SetCurrentSong(c.nCurrent);
            if (c.bOn) {
                SwitchOn();
                m_controller.PlayCurrentSong();
            }

            auto dlg = OpenEditor();
            dlg->List()->SelectRow(c.nDeletedRow);
            dlg->Button(CPlayListDlg::kDelete)->click();
            dlg->Button(CPlayListDlg::kCancel)->click();

            if (c.bOn) {
                if (bPlayNext) {
                    m_controller.OnPlayNext();
                } else {
                    // The song is ended first so that AdvanceIfSongEnded finds it over; Play Next
                    // cuts in while it still plays.
                    m_engine.EndSong();
                    m_controller.AdvanceIfSongEnded();
                }
                EXPECT_EQ(m_engine.m_started.back(), path(c.next));
                m_engine.EndSong();
                m_controller.AdvanceIfSongEnded();
            } else {
                // Unlike SwitchOn, this starts the current song itself, so the engine's record,
                // emptied above, gets its first entry here.
                m_controller.OnTurnOnOff();
                EXPECT_EQ(m_engine.m_started.back(), path(c.next));
                m_controller.OnPlayNext();
            }
            EXPECT_EQ(m_engine.m_started.back(), path(c.afterThat));
        }
    }
}

TEST_F(CEditorTest, DeleteBeforeTheCurrentSongKeepsItCurrent)
{
    AddSongs(kFour);
    m_controller.SetCurrentSong(2);
    auto dlg = OpenEditor();
    dlg->List()->SelectRow(0);
    dlg->Button(CPlayListDlg::kDelete)->click();
    // c has moved from 2 to 1 and the current number must have gone with it; left at 2, it would
    // name d.
    EXPECT_EQ(m_songs.FindSongByIndex(m_controller.CurrentSong()).path, "/m/c.mp3");
    EXPECT_EQ(dlg->List()->SelectedRow(), 0);
}

TEST_F(CEditorTest, DoubleClickOnDeleteDeletesTwoSongsWithTwoClicks)
{
    AddSongs(kFour);
    m_controller.SetCurrentSong(3);
    auto dlg = OpenEditor();
    // The first click deletes d and the selection goes to the row above, so the second click
    // deletes c.
    DoubleClick(dlg->Button(CPlayListDlg::kDelete), QPoint(5, 5));
    EXPECT_EQ(RowTexts(*dlg), (Strings{"a.mp3", "b.mp3"}));
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(CEditorTest, SongsWithTheSameFileNameKeepTheirOwnPlaces)
{
    AddSongs({"/one/track01.mp3", "/x.mp3", "/two/track01.mp3"});
    auto dlg = OpenEditor();
    // The second track01 to the top, then x above the first: two/track01, x, one/track01.
    dlg->List()->SelectRow(2);
    // The rows one, x, two become one, two, x and then two, one, x, which leaves x at row 2 for
    // the last Up. Both track01 rows read the same, so only the paths after OK tell them apart.
    dlg->Button(CPlayListDlg::kUp)->click();
    dlg->Button(CPlayListDlg::kUp)->click();
    dlg->List()->SelectRow(2);
    dlg->Button(CPlayListDlg::kUp)->click();
    ASSERT_EQ(RowTexts(*dlg), (Strings{"track01.mp3", "x.mp3", "track01.mp3"}));
    dlg->Button(CPlayListDlg::kOK)->click();
    EXPECT_EQ(PathsInPlayOrder(), (Strings{"/two/track01.mp3", "/x.mp3", "/one/track01.mp3"}));

    // Deleting the selected track01 removes that one, not the first of the name.
    auto again = OpenEditor();
    again->List()->SelectRow(0);
    again->Button(CPlayListDlg::kDelete)->click();
    again->Button(CPlayListDlg::kOK)->click();
    EXPECT_EQ(PathsInPlayOrder(), (Strings{"/x.mp3", "/one/track01.mp3"}));
}

TEST_F(CEditorTest, DraggingARowFollowsTheDropRule)
{
    struct Case
    {
        const char* name;
        int nFrom;
        int nOver; // -1: released below the last row
        Strings rows;
        int nSelectedAfter;
    };
    // A dropped row goes in above the row it is released on. Dragging a from 0 onto 3 puts it
    // above d, and since its old place closes up it ends at 2. Row 1 already lies right above row
    // 2, so that drop moves nothing, and a release below the rows has no target.
    const Case cases[] = {
        {"down onto row 3 lands above it", 0, 3, {"b.mp3", "c.mp3", "a.mp3", "d.mp3"}, 2},
        {"up onto row 0", 2, 0, {"c.mp3", "a.mp3", "b.mp3", "d.mp3"}, 0},
        {"onto the row below moves nothing", 1, 2, {"a.mp3", "b.mp3", "c.mp3", "d.mp3"}, 1},
        {"below the rows moves nothing", 1, -1, {"a.mp3", "b.mp3", "c.mp3", "d.mp3"}, 1},
    };
    AddSongs(kFour);
    for (const Case& c : cases) {
        auto dlg = OpenEditor();
        CDragListBox* list = dlg->List();
        QWidget* viewport = list->viewport();
        const QPoint from = RowCentre(list, c.nFrom);
        // Two pixels above the bottom edge is still inside the viewport but below the four rows,
        // so no row is hit and the mark is expected at -1.
        const QPoint over =
            c.nOver >= 0 ? RowCentre(list, c.nOver) : QPoint(from.x(), viewport->height() - 2);
        SendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseMove, (from + over) / 2, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseMove, over, Qt::LeftButton);
        EXPECT_TRUE(list->IsDragging()) << c.name;
        EXPECT_EQ(list->InsertionMarkRow(), c.nOver) << c.name;
        EXPECT_EQ(list->SelectedRow(), c.nFrom) << "the dragged row stays selected: " << c.name;
        SendMouse(viewport, QEvent::MouseButtonRelease, over, Qt::NoButton);

        EXPECT_FALSE(list->IsDragging());
        EXPECT_EQ(list->InsertionMarkRow(), -1);
        EXPECT_EQ(RowTexts(*dlg), c.rows) << c.name;
        EXPECT_EQ(list->SelectedRow(), c.nSelectedAfter) << c.name;
        EXPECT_EQ(PathsInPlayOrder(), kFour) << "a drag changes only the rows: " << c.name;
    }
}

TEST_F(CEditorTest, DraggedRowsCarryTheirEntriesIntoTheCommit)
{
    AddSongs({"/one/track01.mp3", "/two/track01.mp3", "/x.mp3"});
    auto dlg = OpenEditor();
    CDragListBox* list = dlg->List();
    const QPoint from = RowCentre(list, 1);
    SendMouse(list->viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Putting the second track01 above the first leaves the row texts as they were. Only the
    // committed paths show that the row took its own entry along and not just its text.
    SendMouse(list->viewport(), QEvent::MouseMove, RowCentre(list, 0), Qt::LeftButton);
    SendMouse(list->viewport(), QEvent::MouseButtonRelease, RowCentre(list, 0), Qt::NoButton);
    dlg->Button(CPlayListDlg::kOK)->click();
    EXPECT_EQ(PathsInPlayOrder(), (Strings{"/two/track01.mp3", "/one/track01.mp3", "/x.mp3"}));
}

TEST_F(CEditorTest, InsertionMarkIsDrawnOnTheTopEdgeOfTheTargetRow)
{
    AddSongs(kFour);
    auto dlg = OpenEditor();
    CDragListBox* list = dlg->List();
    const QRect target = list->visualItemRect(list->item(2));
    const QImage before = list->viewport()->grab().toImage();

    SendMouse(list->viewport(), QEvent::MouseButtonPress, RowCentre(list, 0), Qt::LeftButton);
    SendMouse(list->viewport(), QEvent::MouseMove, RowCentre(list, 2), Qt::LeftButton);
    // Taken before the release, since the mark is gone once the button is up. The dragged row 0
    // was already selected at opening, so a change of selection doesn't add to the difference
    // between the pictures.
    const QImage during = list->viewport()->grab().toImage();
    SendMouse(list->viewport(), QEvent::MouseButtonRelease, RowCentre(list, 2), Qt::NoButton);

    auto changedPixels = [&](int y) {
        int nChanged = 0;
        for (int x = 0; x < before.width(); ++x)
            nChanged += before.pixel(x, y) != during.pixel(x, y) ? 1 : 0;
        return nChanged;
    };
    // A quarter of the width is enough, as the mark need not change each pixel along the line.
    // Through the middle of the row a single changed pixel fails the test.
    EXPECT_GT(changedPixels(target.top()), before.width() / 4) << "the band crosses the row";
    EXPECT_EQ(changedPixels(target.center().y()), 0) << "the rest of the row is untouched";
}

TEST_F(CEditorTest, EnterPressesTheFocusedButton)
{
    AddSongs(kFour);
    auto dlg = OpenEditor();
    // sendEvent doesn't take ownership, so one event on the stack can be sent twice. It goes to
    // the dialog and not to a button: with the focus on Down it must move a row, not press OK and
    // close.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);

    dlg->Button(CPlayListDlg::kDown)->setFocus();
    QApplication::sendEvent(dlg.get(), &enter);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(RowTexts(*dlg), (Strings{"b.mp3", "a.mp3", "c.mp3", "d.mp3"}));

    dlg->Button(CPlayListDlg::kOK)->setFocus();
    QApplication::sendEvent(dlg.get(), &enter);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(PathsInPlayOrder(), (Strings{"/m/b.mp3", "/m/a.mp3", "/m/c.mp3", "/m/d.mp3"}));
}
