/*
 * Opens the play list editor on prepared songs and checks what it shows and how it takes its first
 * clicks and keys. Songs and the current number have to be set before OpenEditor, because the rows
 * and the selection are taken from them at opening. Results are read from two sides: RowTexts
 * gives what the dialog shows, PathsInPlayOrder what the song list holds. The fake engine and the
 * sound record tell what was started or played. The file requests are checked as plain data,
 * without a dialog.
 */
#include "editorfixture.h"

#include "app/dialogcolours.h"
#include "app/resourcelookup.h"
#include "app/skinbutton.h"
#include "tests/common/controlnames.h"
#include "ui/editor/playlistfiledialogs.h"

#include <QScrollBar>

// A dialog unit is a quarter of the base width and an eighth of the base height, so the width is
// 240 * 6 / 4 = 360 and the height 239 * 13 / 8 = 388.4, cut to 388.
TEST_F(CEditorTest, TemplateGeometryCaptionAndTooltips)
{
    auto dlg = OpenEditor();
    EXPECT_EQ(dlg->windowTitle(), "The Tavoro Jukebox Play List");
    // 240 x 239 dialog units of "MS Sans Serif" 8 pt, base units (6, 13).
    EXPECT_EQ(dlg->size(), QSize(360, 388));
    EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize()) << "fixed size";
    EXPECT_EQ(dlg->List()->geometry(), QRect(15, 42, 193, 302));

    struct Case
    {
        int nControl;
        const char* caption;
        QPoint topLeft;
        QSize templateSize;
        const char* tooltip;
    };
    // The caption is also the stem of the picture's name, so "Adde" makes the loop look for a
    // picture called "AddeU". Changing it here alone fails the caption check and looks up another
    // picture.
    const Case cases[] = {
        {CPlayListDlg::kOK, "OK", {222, 11}, {127, 37}, ""},
        {CPlayListDlg::kCancel, "Cancel", {222, 339}, {127, 37}, ""},
        {CPlayListDlg::kUp, "Up", {15, 11}, {193, 22}, ""},
        {CPlayListDlg::kDown, "Down", {15, 354}, {193, 22}, ""},
        {CPlayListDlg::kDelete, "Delete", {222, 89}, {127, 37}, "Delete a song from the play list"},
        {CPlayListDlg::kLoad, "Load", {222, 199}, {127, 37}, "Load a play list"},
        {CPlayListDlg::kSave, "Save", {222, 258}, {127, 37}, "Save your play list"},
        {CPlayListDlg::kAdd, "Adde", {222, 143}, {127, 37}, "Add a directory to your play list"},
    };
    for (const Case& c : cases) {
        CSkinButton* button = dlg->Button(c.nControl);
        ASSERT_NE(button, nullptr) << c.caption;
        EXPECT_EQ(button->Caption(), c.caption);
        EXPECT_EQ(button->pos(), c.topLeft) << c.caption;
        // Skinned buttons take the size of their "U" picture; without one, the template's.
        const QPixmap up = LoadBitmapResource(QString::fromLatin1(c.caption) + "U");
        EXPECT_EQ(button->size(), up.isNull() ? c.templateSize : up.size()) << c.caption;
        EXPECT_EQ(button->toolTip(), c.tooltip) << c.caption;
    }
    EXPECT_EQ(QApplication::focusWidget(), dlg->Button(CPlayListDlg::kOK))
        << "the first control that takes the focus";
}

// The list is a stop of its own between Cancel and Up, so a song can be chosen and moved without
// the mouse; a screen reader calls it "Songs".
TEST_F(CEditorTest, TabReachesEveryControlInTheTemplatesOrderAndEachHasAName)
{
    AddSongs({"/music/a.mp3", "/music/b.mp3"});
    auto dlg = OpenEditor();
    // Focus moves only in the active window, so the test waits until the window system has made
    // the dialog active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    const std::vector<QWidget*> templateOrder = {
        dlg->Button(CPlayListDlg::kOK),
        dlg->Button(CPlayListDlg::kCancel),
        dlg->List(),
        dlg->Button(CPlayListDlg::kUp),
        dlg->Button(CPlayListDlg::kDown),
        dlg->Button(CPlayListDlg::kDelete),
        dlg->Button(CPlayListDlg::kLoad),
        dlg->Button(CPlayListDlg::kSave),
        dlg->Button(CPlayListDlg::kAdd),
    };
    EXPECT_EQ(TabRound(), templateOrder);

    EXPECT_EQ(SpokenName(dlg.get()), "The Tavoro Jukebox Play List");
    // Spoken names stand in alphabetical order, not tab order, and need not match the captions:
    // "Adde" is spoken as "Add" and "Up" as "Move up".
    EXPECT_EQ(SpokenControlNames(*dlg), QStringList({"Add", "Cancel", "Delete", "Load", "Move down",
                                                     "Move up", "OK", "Save", "Songs"}));
}

// With the keyboard alone: Tab to the list, a row chosen with the arrow keys, moved up.
TEST_F(CEditorTest, ASongIsChosenAndMovedWithTheKeyboard)
{
    AddSongs({"/music/a.mp3", "/music/b.mp3", "/music/c.mp3"});
    auto dlg = OpenEditor();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // OK to Cancel
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // Cancel to the list
    ASSERT_EQ(QApplication::focusWidget(), dlg->List());
    // End selects the last of three rows, row 2. Tab must then leave the list rather than move
    // inside it, so that Space presses Up and a b c becomes a c b.
    QTest::keyClick(dlg->List(), Qt::Key_End);
    EXPECT_EQ(dlg->List()->SelectedRow(), 2);
    QTest::keyClick(dlg->List(), Qt::Key_Tab); // the list to Up
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(RowTexts(*dlg), (std::vector<std::string>{"a.mp3", "c.mp3", "b.mp3"}));
}

TEST_F(CEditorTest, RowsShowPlayOrderWithTheCurrentSongSelected)
{
    AddSongs({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
    // Play order now differs from the order of adding: c gets 0, a gets 1 and b gets 2. Current
    // song 2 is therefore b, not c, which was added third.
    m_songs.RenumberSongsByTitles({"c.mp3", "a.mp3", "b.mp3"});
    m_controller.SetCurrentSong(2);
    auto dlg = OpenEditor();
    EXPECT_EQ(RowTexts(*dlg), (std::vector<std::string>{"c.mp3", "a.mp3", "b.mp3"}));
    EXPECT_EQ(dlg->List()->SelectedRow(), 2);
    EXPECT_EQ(dlg->List()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(m_sounds.m_played.empty()) << "opening plays nothing";
}

// A file whose name holds a line break keeps one row like any other, with the break shown as
// "↵" where it is; the song keeps the file's name, so a double-click plays that file.
TEST_F(CEditorTest, ANameWithALineBreakKeepsOneRowAndItsFile)
{
    AddSongs({"/m/Alpha.mp3", "/m/Line\nBreak.mp3", "/m/Carriage\r\nReturn.mp3"});
    SwitchOn();
    auto dlg = OpenEditor();
    // The pair \r\n counts as one break and shows one mark, not two.
    EXPECT_EQ(RowTexts(*dlg), (std::vector<std::string>{"Alpha.mp3", "Line\u21B5Break.mp3",
                                                        "Carriage\u21B5Return.mp3"}));
    const int nOneLine = dlg->List()->visualItemRect(dlg->List()->item(0)).height();
    for (int row : {1, 2})
        EXPECT_EQ(dlg->List()->visualItemRect(dlg->List()->item(row)).height(), nOneLine) << row;

    dlg->List()->SelectRow(1);
    // The jukebox was switched on above because a double-click plays nothing while it is off. The
    // double-click also commits the rows, so the paths are read afterwards to show that the mark
    // never gets into a file name.
    DoubleClick(dlg->List()->viewport(), RowCentre(dlg->List(), 1));
    ASSERT_FALSE(m_engine.m_started.empty());
    EXPECT_EQ(m_engine.m_started.back(), "/m/Line\nBreak.mp3");
    EXPECT_EQ(PathsInPlayOrder(), (std::vector<std::string>{"/m/Alpha.mp3", "/m/Line\nBreak.mp3",
                                                            "/m/Carriage\r\nReturn.mp3"}));
}

TEST_F(CEditorTest, OpeningWithNoSuchCurrentRowSelectsNothing)
{
    AddSongs({"/m/a.mp3", "/m/b.mp3"});
    // Two songs fill rows 0 and 1, so 2 is the first number past the end. The selection is taken
    // at opening, so each number needs a dialog of its own.
    for (int nCurrent : {2, 7, -1}) {
        m_controller.SetCurrentSong(nCurrent);
        auto dlg = OpenEditor();
        EXPECT_EQ(dlg->List()->count(), 2);
        EXPECT_EQ(dlg->List()->SelectedRow(), -1) << nCurrent;
    }
}

TEST_F(CEditorTest, EmptyListShowsNoRowsAndTheButtonsCopeWithIt)
{
    auto dlg = OpenEditor();
    EXPECT_EQ(dlg->List()->count(), 0);
    EXPECT_EQ(dlg->List()->SelectedRow(), -1);
    dlg->Button(CPlayListDlg::kDown)->click();
    dlg->Button(CPlayListDlg::kUp)->click();
    dlg->Button(CPlayListDlg::kDelete)->click();
    EXPECT_EQ(dlg->List()->SelectedRow(), -1);
    // Read before OK is clicked, since OK makes a click sound too and would add a second entry.
    EXPECT_EQ(m_sounds.m_played, std::vector<std::string>{"Click"}) << "only Delete sounds";
    dlg->Button(CPlayListDlg::kOK)->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(CEditorTest, EntryWithAnIndexPastTheEndStillGetsARow)
{
    AddSongs({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
    m_songs.RenumberSongsByTitles({"c.mp3", "b.mp3", "a.mp3"}); // a2 b1 c0
    ASSERT_TRUE(m_songs.RemoveSongByTitle("c.mp3", 3));         // a keeps 2 of a count of 2
    // Two songs remain, so the 2 kept by a lies outside 0 to 1. The dialog must still give it a
    // row, after b, and accepting must bring both songs back in row order.
    auto dlg = OpenEditor();
    EXPECT_EQ(RowTexts(*dlg), (std::vector<std::string>{"b.mp3", "a.mp3"}));
    dlg->accept();
    EXPECT_EQ(PathsInPlayOrder(), (std::vector<std::string>{"/m/b.mp3", "/m/a.mp3"}));
}

TEST(PlayListFileDialogs, TitlesFiltersAndProposals)
{
    const QString start = "/music";
    struct Case
    {
        const char* what;
        CFileRequest request;
        CFileRequest::EMode eMode;
        const char* title;
        const char* filterName;
        const char* pattern;
        QString folder;
        QString name;
    };
    // A remembered file is split at its last slash: "/lists/Rock.tvl" gives the folder "/lists"
    // and the name "Rock.tvl", and start is not used. A bare "Play List.tvl" has no folder and
    // falls back to start, while "/Rock.tvl" has one, the root.
    const Case cases[] = {
        // Load always proposes the default name.
        {"load", LoadPlayListRequest(start), CFileRequest::kOpenFile, "Load Play List",
         "Play List Files (*.tvl)", "*.tvl", start, "Play List.tvl"},
        {"save", SavePlayListRequest("Play List.tvl", start), CFileRequest::kSaveFile,
         "Save Play List", "Play List Files (*.tvl)", "*.tvl", start, "Play List.tvl"},
        // The remembered play list is proposed in its own folder.
        {"save remembered", SavePlayListRequest("/lists/Rock.tvl", start), CFileRequest::kSaveFile,
         "Save Play List", "Play List Files (*.tvl)", "*.tvl", "/lists", "Rock.tvl"},
        {"save at the root", SavePlayListRequest("/Rock.tvl", start), CFileRequest::kSaveFile,
         "Save Play List", "Play List Files (*.tvl)", "*.tvl", "/", "Rock.tvl"},
        // Several songs at once, no name proposed.
        {"add", AddSongsRequest(start), CFileRequest::kOpenFiles, "Load Songs",
         "Song Files (*.mp3)", "*.mp3", start, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.eMode, c.eMode) << c.what;
        EXPECT_EQ(c.request.title, c.title) << c.what;
        EXPECT_EQ(c.request.filterName, c.filterName) << c.what;
        EXPECT_EQ(c.request.Pattern(), c.pattern) << c.what << ": the default suffix too";
        EXPECT_EQ(c.request.folder, c.folder) << c.what;
        EXPECT_EQ(c.request.name, c.name) << c.what;
    }
}

TEST_F(CEditorTest, DialogTakesTheColourSchemeButTheListKeepsTheSystemColours)
{
    const QColor blue(0, 80, 143);
    // The colours are set before the dialog opens and reset right after, so later tests don't
    // inherit them. The checks run after the reset and so also show that an open dialog keeps the
    // colours it took.
    SetDialogBkColor(blue, Qt::white);
    auto dlg = OpenEditor();
    ResetDialogColours();

    EXPECT_EQ(dlg->palette().color(QPalette::Window), blue);
    EXPECT_EQ(dlg->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Child widgets inherit their parent's palette unless given their own, so the list and its
    // scroll bar are each compared with the application's palette for a list.
    const QPalette system = QApplication::palette(dlg->List());
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Text, QPalette::Window,
                                     QPalette::Button, QPalette::WindowText}) {
        EXPECT_EQ(dlg->List()->palette().color(role), system.color(role)) << role;
        EXPECT_EQ(dlg->List()->verticalScrollBar()->palette().color(role), system.color(role))
            << role;
    }
}

TEST_F(CEditorTest, HorizontalScrollReachesTheEndOfTheWidestTitle)
{
    const std::string longTitle = std::string(120, 'W') + ".mp3";
    AddSongs({"/m/a.mp3", "/m/" + longTitle, "/m/b.mp3"});
    auto dlg = OpenEditor();
    CDragListBox* list = dlg->List();
    const int nLongWidth = list->fontMetrics().horizontalAdvance(QString::fromStdString(longTitle));
    QScrollBar* bar = list->horizontalScrollBar();
    // The scroll bar's maximum is the width that doesn't fit, so maximum plus viewport width is
    // all the list can show. It must cover the long title with at most 40 pixels to spare.
    EXPECT_GE(bar->maximum() + list->viewport()->width(), nLongWidth);
    EXPECT_LE(bar->maximum() + list->viewport()->width(), nLongWidth + 40) << "not far wider";

    // Moving the first row away, so that a short title leads, keeps the width.
    list->SelectRow(0);
    dlg->Button(CPlayListDlg::kDown)->click();
    // The long title is in row 0 now. Moving it down as well puts a back on top, so a width
    // measured from the first row alone would come out too small.
    list->SelectRow(0);
    dlg->Button(CPlayListDlg::kDown)->click();
    QApplication::processEvents();
    EXPECT_GE(bar->maximum() + list->viewport()->width(), nLongWidth);
}
