/*
 * Drives the real file chooser dialog against a temporary folder on disk, through the widgets a
 * person would use. A test builds a request, Open shows the dialog and waits for its folder to be
 * read, and Type or a key press then acts on it. Names are looked at after the key press has
 * returned, so the tests run the event loop until a visible result appears: the dialog hides, the
 * folder changes or a message box is recorded. What was chosen is then read from ChosenFiles, or
 * from the value ChooseFiles returns.
 */
#include "tests/common/messageboxanswers.h"
#include "ui/editor/filechooserdlg.h"
#include "ui/editor/playlistfiledialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// A folder of play lists and songs, with a folder of albums in it.
class CFileChooserDlgTest : public ::testing::Test
{
protected:
    CFileChooserDlgTest()
    {
        // The names mix letter cases on purpose. The rows are expected as Rock.tvl, x.tvl, Y.TVL,
        // while plain byte order would put Y.TVL before x.tvl, and a case-sensitive filter would
        // drop it. The file notes.txt passes neither the play-list nor the song filter.
        for (const char* name : {"x.tvl", "Y.TVL", "Rock.tvl", "song.mp3", "b.mp3", "notes.txt"})
            Touch(m_folder.filePath(name));
        // Must come before the next Touch, because opening a file for writing does not create the
        // folder it is in.
        QDir(m_folder.path()).mkpath("Albums/First");
        Touch(m_folder.filePath("Albums/inner.tvl"));
    }

    // Creates an empty file, or empties one that is there. A failed ASSERT leaves only this
    // function, so the constructor would go on with the next name.
    static void Touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }

    // Only builds the path and does not look at the disk, so it also serves for names that do not
    // exist, such as "missing" or "new.tvl".
    QString In(const QString& name) const { return m_folder.filePath(name); }

    // The dialog, shown, once its folder has been read.
    std::unique_ptr<CFileChooserDlg> Open(const CFileRequest& request)
    {
        auto dialog = std::make_unique<CFileChooserDlg>(request);
        dialog->show();
        // The wait runs the event loop and ends as soon as the folder is read; 20000 ms is only
        // the limit. It is an EXPECT because ASSERT cannot be used in a function that returns a
        // value, so after a timeout the dialog is still handed back.
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog->IsFolderRead(); }, 20000));
        return dialog;
    }

    static QStringList Rows(const CFileChooserDlg& dialog)
    {
        QStringList rows;
        const QAbstractItemModel* model = dialog.List()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows << model->index(row, 0).data().toString();
        return rows;
    }

    // Types text into the name field and presses Enter there, as a person does.
    static void Type(CFileChooserDlg& dialog, const QString& text)
    {
        // Replaces the whole text, so a proposed name such as "Play List.tvl" never mixes with
        // what is typed.
        dialog.NameField()->setText(text);
        QTest::keyClick(dialog.NameField(), Qt::Key_Return);
    }

    QTemporaryDir m_folder;
};

// Keeps the order of names, which matters because the chosen files are compared as an ordered
// list.
QStringList Names(const QString& folder, const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names)
        paths << QDir(folder).filePath(name);
    return paths;
}
} // namespace

TEST_F(CFileChooserDlgTest, ShowsEachRequestAsAsked)
{
    struct Case
    {
        CFileRequest request;
        const char* accept;
        QAbstractItemView::SelectionMode eSelection;
        QStringList rows;
    };
    const Case cases[] = {
        {LoadPlayListRequest(m_folder.path()),
         "&Open",
         QAbstractItemView::SingleSelection,
         {"Albums", "Rock.tvl", "x.tvl", "Y.TVL"}},
        {SavePlayListRequest("Rock.tvl", m_folder.path()),
         "&Save",
         QAbstractItemView::SingleSelection,
         {"Albums", "Rock.tvl", "x.tvl", "Y.TVL"}},
        {AddSongsRequest(m_folder.path()),
         "&Open",
         QAbstractItemView::ExtendedSelection,
         {"Albums", "b.mp3", "song.mp3"}},
    };
    for (const Case& c : cases) {
        const auto dialog = Open(c.request);
        const std::string what = c.request.title.toStdString();
        EXPECT_EQ(dialog->windowTitle(), c.request.title);
        ASSERT_EQ(dialog->FilterBox()->count(), 1) << what;
        EXPECT_EQ(dialog->FilterBox()->currentText(), c.request.filterName) << what;
        EXPECT_EQ(dialog->AcceptButton()->text(), c.accept) << what;
        EXPECT_TRUE(dialog->AcceptButton()->isDefault()) << what << ": Enter presses it";
        EXPECT_EQ(dialog->Folder(), m_folder.path()) << what;
        EXPECT_EQ(dialog->NameField()->text(), c.request.name) << what;
        // Equal to the full name only if all of it is selected; a request with an empty name
        // passes with nothing selected.
        EXPECT_EQ(dialog->NameField()->selectedText(), c.request.name)
            << what << ": typing replaces the proposal";
        EXPECT_EQ(dialog->List()->selectionMode(), c.eSelection) << what;
        EXPECT_EQ(Rows(*dialog), c.rows) << what << ": folders, then the filter's files";
        EXPECT_TRUE(dialog->Status()->text().isEmpty()) << what;
    }
}

TEST_F(CFileChooserDlgTest, TypedNamesAreLookedAtThenChosen)
{
    struct Case
    {
        QString typed;
        QString chosen;
    };
    // The expected paths are absolute and tidy: a relative name is joined to the dialog's folder,
    // "Albums/../Rock.tvl" loses its detour, and a name that is already absolute is taken as it
    // is.
    const Case cases[] = {
        {"x.tvl", In("x.tvl")},
        // The default suffix is added to a name without one.
        {"x", In("x.tvl")},
        {"Y.TVL", In("Y.TVL")},
        {"Albums/inner", In("Albums/inner.tvl")},
        {"Albums/../Rock.tvl", In("Rock.tvl")},
        {In("Albums/inner.tvl"), In("Albums/inner.tvl")},
    };
    for (const Case& c : cases) {
        const auto dialog = Open(LoadPlayListRequest(m_folder.path()));
        Type(*dialog, c.typed);
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog->isVisible(); }, 20000))
            << c.typed.toStdString();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->ChosenFiles(), QStringList{c.chosen}) << c.typed.toStdString();
    }
}

TEST_F(CFileChooserDlgTest, AFileThatDoesNotExistIsRefusedWithAMessage)
{
    const auto dialog = Open(LoadPlayListRequest(m_folder.path()));
    // Made before the name is typed, so that it is in place when the message box opens.
    const CMessageBoxAnswers boxes({QMessageBox::Ok});
    Type(*dialog, "evening");
    ASSERT_TRUE(QTest::qWaitFor([&boxes] { return !boxes.m_asked.empty(); }, 20000));
    // The message repeats the name as typed, "evening", without the default suffix.
    EXPECT_EQ(boxes.m_asked[0], "Load Play List: evening\nFile not found.\n"
                                "Please verify the correct file name was given.");
    EXPECT_TRUE(dialog->isVisible()) << "the person may try another name";
    EXPECT_TRUE(dialog->ChosenFiles().isEmpty());
}

TEST_F(CFileChooserDlgTest, AFolderTypedOrEnteredInTheListIsOpened)
{
    const auto dialog = Open(SavePlayListRequest("Play List.tvl", m_folder.path()));
    Type(*dialog, "Albums");
    // The folder is waited for first: straight after typing, IsFolderRead could still be answering
    // for the old folder.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->Folder() == In("Albums"); }, 20000));
    EXPECT_TRUE(dialog->NameField()->text().isEmpty()) << "what was typed is done with";
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return dialog->IsFolderRead(); }, 20000));
    EXPECT_EQ(Rows(*dialog), (QStringList{"First", "inner.tvl"}));
    EXPECT_EQ(dialog->FilterBox()->currentText(), "Play List Files (*.tvl)");

    // Backspace in the list opens the folder above; Enter on a folder's row opens it.
    QTest::keyClick(dialog->List(), Qt::Key_Backspace);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsFolderRead(); }, 20000));
    // Backspace and Enter in the list change the folder within the key press, so it is compared
    // without a wait of its own, unlike after a typed name.
    EXPECT_EQ(dialog->Folder(), m_folder.path());
    // Row 0 is "Albums", since folders are listed before files.
    dialog->List()->setCurrentIndex(dialog->List()->model()->index(0, 0));
    QTest::keyClick(dialog->List(), Qt::Key_Return);
    EXPECT_EQ(dialog->Folder(), In("Albums"));
    EXPECT_TRUE(dialog->isVisible()) << "Enter on a folder does not press Save";
    Type(*dialog, "..");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->Folder() == m_folder.path(); }, 20000));
}

TEST_F(CFileChooserDlgTest, NamesTypedAheadAreTakenInTheFolderTypedBefore)
{
    const auto dialog = Open(LoadPlayListRequest(m_folder.path()));
    // Both before either is looked at: "inner" is meant inside Albums.
    Type(*dialog, "Albums");
    Type(*dialog, "inner");
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog->isVisible(); }, 20000));
    // The file inner.tvl exists only in Albums, so taking the second name in the starting folder
    // would find nothing and leave the dialog open.
    EXPECT_EQ(dialog->ChosenFiles(), QStringList{In("Albums/inner.tvl")});
}

TEST_F(CFileChooserDlgTest, SaveAsksBeforeItReplacesAFile)
{
    struct Case
    {
        QString typed;
        QString chosen;
        // The question asked, if any.
        QString asked;
    };
    // "my.list" has a suffix already and gets no second one. "x" becomes x.tvl before the check
    // for an existing file, which is why the question names x.tvl.
    const Case cases[] = {
        {"new", In("new.tvl"), ""},
        {"my.list", In("my.list"), ""},
        {"x", In("x.tvl"), "Save Play List: x.tvl already exists.\nDo you want to replace it?"},
    };
    for (const Case& c : cases) {
        // No keeps the dialog open; Yes, the second time, chooses the file.
        const CMessageBoxAnswers boxes({QMessageBox::No, QMessageBox::Yes});
        const auto dialog = Open(SavePlayListRequest("Play List.tvl", m_folder.path()));
        Type(*dialog, c.typed);
        if (!c.asked.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&boxes] { return boxes.m_asked.size() == 1; }, 20000));
            EXPECT_EQ(boxes.m_asked[0], c.asked);
            EXPECT_TRUE(dialog->isVisible());
            // The same name must be asked about again: the earlier No is not remembered, and this
            // time the box is answered Yes.
            Type(*dialog, c.typed);
        }
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog->isVisible(); }, 20000))
            << c.typed.toStdString();
        EXPECT_EQ(dialog->ChosenFiles(), QStringList{c.chosen}) << c.typed.toStdString();
        // Two questions for the file that exists, one per attempt, and none for the new names.
        EXPECT_EQ(boxes.m_asked.size(), c.asked.isEmpty() ? 0u : 2u) << c.typed.toStdString();
    }
}

TEST_F(CFileChooserDlgTest, SeveralSongsComeInTheOrderOfTheListOrAsTyped)
{
    {
        const auto dialog = Open(AddSongsRequest(m_folder.path()));
        QListView* list = dialog->List();
        // Here row 0 is Albums, row 1 b.mp3 and row 2 song.mp3.
        const QAbstractItemModel* model = list->model();
        // song.mp3 first, then b.mp3 and the folder: the list's order counts, and folders are
        // not songs.
        for (int row : {2, 1, 0})
            list->selectionModel()->select(model->index(row, 0), QItemSelectionModel::Select);
        // Names are quoted one by one, so that several fit in the field, and the selected Albums
        // is missing from them.
        EXPECT_EQ(dialog->NameField()->text(), "\"b.mp3\" \"song.mp3\"");
        dialog->AcceptButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog->isVisible(); }, 20000));
        EXPECT_EQ(dialog->ChosenFiles(), Names(m_folder.path(), {"b.mp3", "song.mp3"}));
    }
    {
        const auto dialog = Open(AddSongsRequest(m_folder.path()));
        // Typed names need not pass the filter; one without a suffix gets it.
        Type(*dialog, "\"song\" \"notes.txt\" \"b.mp3\"");
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog->isVisible(); }, 20000));
        // The order is the typed one, which differs from the list's: b.mp3 would come first there.
        EXPECT_EQ(dialog->ChosenFiles(),
                  Names(m_folder.path(), {"song.mp3", "notes.txt", "b.mp3"}));
    }
}

TEST_F(CFileChooserDlgTest, AFolderThatCannotBeReadSaysSo)
{
    // Open's wait ends here too, so a read that fails also counts as finished.
    const auto dialog = Open(LoadPlayListRequest(In("missing")));
    // The dialog stays at the folder it was asked for instead of falling back to another, which is
    // what lets Backspace lead to its parent.
    EXPECT_EQ(dialog->Folder(), In("missing"));
    EXPECT_TRUE(dialog->Status()->text().startsWith("This folder cannot be read"))
        << dialog->Status()->text().toStdString();
    EXPECT_TRUE(Rows(*dialog).isEmpty());
    // The folder above is still within reach.
    QTest::keyClick(dialog->List(), Qt::Key_Backspace);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->IsFolderRead(); }, 20000));
    EXPECT_EQ(dialog->Folder(), m_folder.path());
    // The message of the failed read must not outlast the next good one.
    EXPECT_TRUE(dialog->Status()->text().isEmpty());
}

TEST_F(CFileChooserDlgTest, TheChooserGivesWhatWasChosenOrNothing)
{
    struct Case
    {
        bool bChoose;
        QStringList expected;
    };
    for (const Case& c : {Case{true, {In("Rock.tvl")}}, Case{false, {}}}) {
        // Queued before ChooseFiles, which returns only when the dialog has ended; the timer fires
        // in the event loop that runs meanwhile. Capturing c by reference works because the listed
        // cases live as long as the loop. Nothing here waits for the folder to be read, unlike in
        // Open.
        QTimer::singleShot(0, [&c] {
            auto* dialog = qobject_cast<CFileChooserDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (c.bChoose)
                Type(*dialog, "Rock.tvl");
            else
                dialog->reject();
        });
        CDialogFileChooser chooser;
        // A rejected dialog gives an empty list, so the caller can tell a cancel from a choice.
        EXPECT_EQ(chooser.ChooseFiles(nullptr, LoadPlayListRequest(m_folder.path())), c.expected);
    }
}
