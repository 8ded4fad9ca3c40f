/*
 * Checks how songs enter and leave the editor through files: drops, Add, Load and Save. The file
 * dialogs are replaced by the fixture: a test puts the user's choice in m_songsAnswer,
 * m_loadAnswer or m_saveAnswer, where an empty value means cancelled, and reads in m_asked what
 * was asked. Results are then compared in several places that must agree, namely the song list,
 * the rows shown, the selection and the remembered play-list file. Warnings block the click that
 * raises them, so the tests that expect one keep a CMessageBoxWatcher alive to answer it.
 */
#include "editorfixture.h"
#include "tests/common/workingfolder.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWindow>

namespace {
using Strings = std::vector<std::string>;

// Finds the label by the object name Qt gives it inside a QMessageBox. If the label is not found
// the answer is false, so a test fails rather than passing without a measurement. The text is laid
// out with the label's own alignment and word wrap; a word that cannot be broken makes the drawn
// width larger than the area.
bool TextFitsItsLabel(const QMessageBox& box)
{
    const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return false;
    const QRect area = label->contentsRect();
    const QRect drawn = label->fontMetrics().boundingRect(
        area, static_cast<int>(label->alignment()) | Qt::TextWordWrap, label->text());
    return drawn.width() <= area.width() && drawn.height() <= area.height();
}

// Answers every message box that opens while it lives, remembering its text.
class CMessageBoxWatcher final
{
public:
    CMessageBoxWatcher()
    {
        m_timer.setInterval(10);
        // A warning runs its own event loop inside the button's click(), and this timer fires in
        // that loop. Text, format and fit are taken before done() closes the box, while it is
        // still laid out on the screen. The three lists grow together, so one index means the same
        // box in each.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_texts.push_back(box->text());
                m_formats.push_back(box->textFormat());
                m_fits.push_back(TextFitsItsLabel(*box));
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start();
    }
    QStringList m_texts;
    std::vector<Qt::TextFormat> m_formats;
    // Whether the whole text, wrapped as the box's label draws it, lies inside the label.
    std::vector<bool> m_fits;

private:
    // Declared last and therefore destroyed first, which ends the polling before the lists it
    // writes to are gone.
    QTimer m_timer;
};

// Sends the enter event and then the drop straight to the target, without Qt's search for the
// widget under the pointer. The events merely point at mime, which lives until both are handled. A
// failed ASSERT here leaves this helper but not the calling test.
void DropUrls(QWidget* target, const QList<QUrl>& urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint pos(5, 5);
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted()) << "a drop of files is welcome";
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

std::vector<std::pair<std::string, std::string>> TitlesAndPaths(const CSongList& songs)
{
    std::vector<std::pair<std::string, std::string>> result;
    for (const CSongEntry& e : songs.SongsInPlayOrder())
        result.emplace_back(e.Title(), e.Path());
    return result;
}
} // namespace

TEST_F(CEditorTest, DropSkipsDuplicatesAndFilesWithoutMp3)
{
    AddSongs({"/m/a.mp3"});
    auto dlg = OpenEditor();
    // Takes the selection away, so that row 0 being selected at the end must be the work of the
    // drop.
    dlg->List()->SelectRow(-1);
    // Three of the seven get in. Duplicates are judged by title, so /other/a.mp3 is refused
    // despite its different path. "MP3" is looked for in the whole path and in either case, which
    // lets /mp3s/tune.wav in. The last one has the right ending but is no local file.
    DropUrls(dlg.get(), {
                            QUrl::fromLocalFile("/New/Tune.mp3"),
                            QUrl::fromLocalFile("/other/a.mp3"),     // same title as a song
                            QUrl::fromLocalFile("/docs/readme.txt"), // no "MP3"
                            QUrl::fromLocalFile("/mp3s/tune.wav"),   // "MP3" in the folder
                            QUrl::fromLocalFile("/y/Song.Mp3"),
                            QUrl::fromLocalFile("/z/Tune.mp3"), // same title as a dropped one
                            QUrl("http://example.invalid/remote.mp3"),
                        });

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a.mp3", "/m/a.mp3"},
        {"Tune.mp3", "/New/Tune.mp3"}, // the path as dropped, so the file can be opened
        {"tune.wav", "/mp3s/tune.wav"},
        {"Song.Mp3", "/y/Song.Mp3"},
    };
    EXPECT_EQ(TitlesAndPaths(m_songs), expected);
    EXPECT_EQ(RowTexts(*dlg), (Strings{"a.mp3", "Tune.mp3", "tune.wav", "Song.Mp3"}));
    EXPECT_EQ(dlg->List()->SelectedRow(), 0) << "the current song's row";
    EXPECT_TRUE(m_sounds.m_played.empty()) << "a drop is silent";
}

TEST_F(CEditorTest, DropSelectsTheCurrentSongOrTheFirstRow)
{
    struct Case
    {
        int nCurrent;
        int nSelected;
    };
    // Each drop adds one song: the rows number 3, 4, 5 and 6 after the drops.
    const Case cases[] = {{2, 2}, {4, 0}, {40, 0}, {-1, 0}};
    AddSongs({"/m/a.mp3", "/m/b.mp3"});
    int nDrop = 0;
    for (const Case& c : cases) {
        // The songs pile up over the cases, and the current song is judged against the rows after
        // the drop: 2 is valid because the first drop makes three rows, while 4 is past the end of
        // the four rows after the second and falls back to row 0.
        m_controller.SetCurrentSong(c.nCurrent);
        auto dlg = OpenEditor();
        // A new name for each drop, since a repeated title would be skipped as a duplicate and add
        // no row.
        const QString name = QString("/d/drop%1.mp3").arg(nDrop++);
        dlg->OnDropFiles({name.toStdString()});
        EXPECT_EQ(dlg->List()->SelectedRow(), c.nSelected) << "current " << c.nCurrent;
    }
    EXPECT_EQ(m_songs.SongCount(), 6);
}

TEST_F(CEditorTest, AddTakesTheChosenFilesExceptDuplicates)
{
    AddSongs({"/m/a.mp3", "/m/b.mp3"});
    m_controller.SetCurrentSong(1);
    auto dlg = OpenEditor();
    const QString folder = m_folder.path();
    // This test creates none of these files: Add goes by the names it is given. The second one
    // repeats the title a.mp3 and is left out.
    m_songsAnswer = {folder + "/c.mp3", folder + "/a.mp3", folder + "/notes.txt",
                     folder + "/D.MP3"};
    // The question checked below must still name the start folder, although the working folder is
    // now another.
    const CWorkingFolder elsewhere("/");
    ASSERT_TRUE(elsewhere.Entered());
    dlg->Button(CPlayListDlg::kAdd)->click();

    // The song list holds paths as encoded bytes, so the expected ones are encoded in the same
    // way.
    const std::string base = QFile::encodeName(folder).toStdString();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a.mp3", "/m/a.mp3"},
        {"b.mp3", "/m/b.mp3"},
        {"c.mp3", base + "/c.mp3"},
        {"notes.txt", base + "/notes.txt"}, // Add does not look for "MP3"
        {"D.MP3", base + "/D.MP3"},
    };
    EXPECT_EQ(TitlesAndPaths(m_songs), expected);
    EXPECT_EQ(RowTexts(*dlg), (Strings{"a.mp3", "b.mp3", "c.mp3", "notes.txt", "D.MP3"}));
    EXPECT_EQ(dlg->List()->SelectedRow(), 1) << "the selection stays";
    EXPECT_EQ(m_sounds.m_played, Strings{"Click"});
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0], "songs in " + folder + " from " + QDir(folder).absolutePath())
        << "the dialog opens in the start folder";

    m_songsAnswer.clear(); // cancelled
    dlg->Button(CPlayListDlg::kAdd)->click();
    EXPECT_EQ(m_songs.SongCount(), 5);
}

TEST_F(CEditorTest, LoadReplacesSongsAndRowsAndRemembersTheFile)
{
    AddSongs({"/m/a.mp3", "/m/b.mp3"});
    m_controller.SetCurrentSong(1);
    const std::string file = FolderFile("rock.tvl");
    QFile out(QString::fromStdString(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The last name has no line end after it and must be read all the same.
    out.write("/r/one.mp3\r\n/r/two.mp3\r\n/r/three.mp3");
    out.close();

    auto dlg = OpenEditor();
    m_loadAnswer = QString::fromStdString(file);
    dlg->Button(CPlayListDlg::kLoad)->click();

    EXPECT_EQ(RowTexts(*dlg), (Strings{"one.mp3", "two.mp3", "three.mp3"}));
    EXPECT_EQ(PathsInPlayOrder(), (Strings{"/r/one.mp3", "/r/two.mp3", "/r/three.mp3"}));
    // The selection goes to the first loaded row even though the current song is still number 1.
    EXPECT_EQ(dlg->List()->SelectedRow(), 0);
    EXPECT_EQ(m_app.m_playList.szFile, file);
    EXPECT_EQ(m_controller.CurrentSong(), 1) << "loading does not touch playback";
    EXPECT_EQ(m_sounds.m_played, Strings{"Click"});
    ASSERT_EQ(m_asked.size(), 1u);
    EXPECT_EQ(m_asked[0], "load Play List.tvl in " + m_folder.path() + " from " + m_folder.path());

    // Rows of the loaded songs commit like any others.
    dlg->Button(CPlayListDlg::kDown)->click();
    // Load left row 0 selected, so Down has moved one.mp3 below two.mp3, and OK writes that order
    // into the song list.
    dlg->Button(CPlayListDlg::kOK)->click();
    EXPECT_EQ(PathsInPlayOrder(), (Strings{"/r/two.mp3", "/r/one.mp3", "/r/three.mp3"}));
}

TEST_F(CEditorTest, LoadOfAFileThatCannotBeReadChangesNothing)
{
    AddSongs({"/m/a.mp3", "/m/b.mp3"});
    m_app.m_playList.szFile = "/lists/old.tvl";
    m_controller.SetCurrentSong(1);
    auto dlg = OpenEditor();

    // Three answers that give no list: a file that does not exist, a folder, and a cancelled
    // dialog.
    for (const QString& answer : {m_folder.filePath("missing.tvl"), m_folder.path(), QString()}) {
        m_loadAnswer = answer;
        dlg->Button(CPlayListDlg::kLoad)->click();
        EXPECT_EQ(RowTexts(*dlg), (Strings{"a.mp3", "b.mp3"})) << answer.toStdString();
        EXPECT_EQ(PathsInPlayOrder(), (Strings{"/m/a.mp3", "/m/b.mp3"}));
        EXPECT_EQ(dlg->List()->SelectedRow(), 1);
        EXPECT_EQ(m_app.m_playList.szFile, "/lists/old.tvl");
    }
    // The click sounds on each press, whether or not anything was loaded.
    EXPECT_EQ(Clicks(), 3);
}

TEST_F(CEditorTest, SaveProposesTheRememberedFileOrTheDefaultName)
{
    struct Case
    {
        std::string remembered;
        QString proposed;
        // Empty: the start folder.
        QString folder;
    };
    // A remembered name that starts with "*" counts as no file, even with text after it, and leads
    // to the default name in the start folder. Otherwise the path is split: /lists/rock.tvl is
    // proposed as rock.tvl in /lists.
    const Case cases[] = {
        {"*", "Play List.tvl", ""},
        {"*old.tvl", "Play List.tvl", ""},
        // A remembered play list is proposed in its own folder.
        {"/lists/rock.tvl", "rock.tvl", "/lists"},
    };
    for (const Case& c : cases) {
        m_asked.clear();
        m_app.m_playList.szFile = c.remembered;
        auto dlg = OpenEditor();
        const CWorkingFolder elsewhere("/");
        ASSERT_TRUE(elsewhere.Entered());
        dlg->Button(CPlayListDlg::kSave)->click(); // cancelled: empty answer
        ASSERT_EQ(m_asked.size(), 1u);
        const QString folder = c.folder.isEmpty() ? m_folder.path() : c.folder;
        EXPECT_EQ(m_asked[0], "save " + c.proposed + " in " + folder + " from " + m_folder.path());
        EXPECT_EQ(m_app.m_playList.szFile, c.remembered) << "saving remembers nothing";
    }
    EXPECT_EQ(Clicks(), 3);
}

TEST_F(CEditorTest, SaveFailureIsReportedAndSuccessIsQuiet)
{
    AddSongs({"/m/a.mp3"});
    auto dlg = OpenEditor();
    // Must exist before the failing save: the click does not return until its warning has been
    // answered.
    CMessageBoxWatcher watcher;

    m_saveAnswer = m_folder.filePath("saved.tvl");
    dlg->Button(CPlayListDlg::kSave)->click();
    EXPECT_TRUE(watcher.m_texts.isEmpty());
    EXPECT_TRUE(QFile::exists(m_saveAnswer));

    // The missing parent folder is what makes this save fail.
    m_saveAnswer = m_folder.filePath("no-such-folder/saved.tvl");
    dlg->Button(CPlayListDlg::kSave)->click();
    ASSERT_EQ(watcher.m_texts.size(), 1);
    EXPECT_TRUE(watcher.m_texts[0].contains("could not be saved"));
    EXPECT_TRUE(watcher.m_texts[0].contains(m_saveAnswer));
    EXPECT_TRUE(dlg->isVisible()) << "the editor stays open";
}

// A name too long for one line of the box wraps inside it instead of being cut off at its edge.
TEST_F(CEditorTest, ALongNameInTheSaveWarningWrapsInsideTheBox)
{
    AddSongs({"/m/a.mp3"});
    auto dlg = OpenEditor();
    CMessageBoxWatcher watcher;
    // 32 characters six times plus the ending make 196, below the usual limit of 255 for a file
    // name, so the save fails because of the folder and not the length. With no spaces in it, the
    // name offers no ordinary place to wrap.
    const QString name = QStringLiteral("a_play_list_name_without_spaces_").repeated(6) + ".tvl";
    m_saveAnswer = m_folder.filePath("no-such-folder/" + name);
    dlg->Button(CPlayListDlg::kSave)->click();

    ASSERT_EQ(watcher.m_texts.size(), 1);
    EXPECT_TRUE(watcher.m_fits[0]) << "the name is cut off at the box's edge";
    // The warning may contain zero-width spaces (U+200B) as places to break the line. They are
    // removed from a copy before the path is looked for, because remove() changes the string it is
    // called on.
    EXPECT_TRUE(QString(watcher.m_texts[0]).remove(QChar(0x200B)).contains(m_saveAnswer))
        << watcher.m_texts[0].toStdString();
}

// A name is shown as the user typed it, never read as markup.
TEST_F(CEditorTest, SaveWarningShowsTheNameAsPlainText)
{
    AddSongs({"/m/a.mp3"});
    auto dlg = OpenEditor();
    CMessageBoxWatcher watcher;
    m_saveAnswer = m_folder.filePath("no-such-folder/<h1>BIG<u>x.tvl");
    dlg->Button(CPlayListDlg::kSave)->click();
    ASSERT_EQ(watcher.m_texts.size(), 1);
    EXPECT_TRUE(watcher.m_texts[0].contains("<h1>BIG<u>x.tvl"));
    // The text check alone is not enough: in Qt's automatic format the same string could be taken
    // for rich text and drawn without its tags.
    EXPECT_EQ(watcher.m_formats[0], Qt::PlainText);
}

// Songs whose names a play-list file cannot hold are left out of it, and the user is told
// which; the others are saved and read back as they were.
TEST_F(CEditorTest, SaveNamesTheSongsItCouldNotStore)
{
    // The escape \x1A ends at the z because z is not a hexadecimal digit; a letter from a to f in
    // that place would be read as part of the number.
    AddSongs({"/m/a.mp3", "/m/line\nbreak.mp3", "/m/b.mp3", "/m/ctrl\x1Az.mp3"});
    auto dlg = OpenEditor();
    CMessageBoxWatcher watcher;
    m_saveAnswer = m_folder.filePath("<b>saved<u>.tvl");
    dlg->Button(CPlayListDlg::kSave)->click();

    QFile saved(m_saveAnswer);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The two names that can be stored keep their order, and the last one is followed by a line
    // end too.
    EXPECT_EQ(saved.readAll().toStdString(), "/m/a.mp3\r\n/m/b.mp3\r\n");
    ASSERT_EQ(watcher.m_texts.size(), 1);
    const QString text = watcher.m_texts[0];
    EXPECT_EQ(watcher.m_formats[0], Qt::PlainText);
    EXPECT_TRUE(text.contains("<b>saved<u>.tvl")) << text.toStdString();
    // Control characters are spelled out in the warning: the line break as a backslash and n, the
    // byte 0x1A as ^Z, which gives ctrl^Zz.mp3.
    EXPECT_TRUE(text.contains("/m/line\\nbreak.mp3")) << text.toStdString();
    EXPECT_TRUE(text.contains("/m/ctrl^Zz.mp3")) << text.toStdString();
    EXPECT_FALSE(text.contains("/m/b.mp3")) << text.toStdString();
}

// Files dropped on the list of songs, where a person aims, reach the song list: the drop goes
// the way the window system delivers it, to the window, which finds the widget under the
// pointer that takes drops.
TEST_F(CEditorTest, FilesDroppedOnTheListAreAdded)
{
    AddSongs({"/m/a.mp3"});
    auto dlg = OpenEditor();
    QWindow* window = dlg->windowHandle();
    ASSERT_NE(window, nullptr);
    CDragListBox* list = dlg->List();
    // Drop positions sent to the window are in its coordinates, so the centre of the list's
    // viewport is converted first.
    const QPoint overList = list->viewport()->mapTo(dlg.get(), list->viewport()->rect().center());
    ASSERT_EQ(dlg->childAt(overList), list->viewport()) << "the point lies on the list";

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/new/Tune.mp3"), QUrl::fromLocalFile("/new/Song.mp3")});
    QDragEnterEvent enter(overList, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The events go to the QWindow rather than to a widget as in DropUrls, so Qt itself has to
    // find the receiver. They follow the order of a real drag: enter, move, drop.
    QApplication::sendEvent(window, &enter);
    ASSERT_TRUE(enter.isAccepted()) << "the list welcomes a drop of files";
    QDragMoveEvent move(overList, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    QDropEvent drop(QPointF(overList), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);

    EXPECT_EQ(RowTexts(*dlg), (Strings{"a.mp3", "Tune.mp3", "Song.mp3"}));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a.mp3", "/m/a.mp3"}, {"Tune.mp3", "/new/Tune.mp3"}, {"Song.mp3", "/new/Song.mp3"}};
    EXPECT_EQ(TitlesAndPaths(m_songs), expected);
}
