#include "ui/editor/playlistdlg.h"

#include "app/appstate.h"
#include "app/dialogcolours.h"
#include "app/dialogunits.h"
#include "app/filedrop.h"
#include "app/pathtext.h"
#include "app/skinbutton.h"
#include "app/wrappabletext.h"
#include "controller/controller.h"
#include "library/playlistfile.h"
#include "library/songlist.h"
#include "library/songpaths.h"
#include "playback/isoundplayer.h"
#include "ui/editor/draglistbox.h"
#include "ui/editor/filechooserdlg.h"
#include "ui/editor/playlistfiledialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>

#include <algorithm>
#include <memory>

namespace {
constexpr CDialogFont kTemplateFont = kMsSansSerif8;
constexpr int kIdRole = Qt::UserRole;

// The list box and its scroll bars keep the system's colours inside the dialog's own scheme:
// every role is set, so nothing of the dialog's palette reaches them.
void KeepSystemColours(QWidget* widget)
{
    const QPalette system = QApplication::palette(widget);
    QPalette palette;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorGroup = static_cast<QPalette::ColorGroup>(group);
            const auto colorRole = static_cast<QPalette::ColorRole>(role);
            if (colorRole == QPalette::NoRole)
                continue;
            palette.setBrush(colorGroup, colorRole, system.brush(colorGroup, colorRole));
        }
    }
    widget->setPalette(palette);
}
constexpr std::size_t kMaxNamesShown = 10;

// The jukebox's own file dialog, for an editor given no chooser; it keeps nothing between
// dialogs.
IFileChooser& OwnFileChooser()
{
    static CDialogFileChooser chooser;
    return chooser;
}

// Names are shown as they are, never read as markup: "<b>" in a file name stays "<b>". A long
// name without spaces wraps where the line is full: the box grows no wider than a part of the
// screen (less of a screen at a high scale), and its label would cut the rest off.
void ShowPlainWarning(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Save Play List"), WrappableText(text),
                    QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// A path with its line breaks and Ctrl-Z made visible, so each song takes one line.
QString VisibleName(const std::string& path)
{
    QString name = PathToText(path);
    name.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    name.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    name.replace(QChar(26), QStringLiteral("^Z"));
    return name;
}
} // namespace

CPlayListDlg::CPlayListDlg(CSongList& songs, CAppState& app, ISoundPlayer& sounds,
                           CJukeboxController& controller, QWidget* parent, IFileChooser* chooser)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_songs(songs), m_app(app), m_sounds(sounds), m_controller(controller),
      m_chooser(chooser ? *chooser : OwnFileChooser())
{
    CreateControls();
    ConnectControls();
    OnInitDialog();
}

CPlayListDlg::~CPlayListDlg() = default;

void CPlayListDlg::CreateControls()
{
    // Template 291, controls created in template order, which is also the tab order.
    setWindowTitle(QStringLiteral("The Tavoro Jukebox Play List"));
    setFixedSize(DluToPxX(kTemplateFont, 240), DluToPxY(kTemplateFont, 239));
    new CFileDropTarget(this,
                        [this](const std::vector<std::string>& paths) { OnDropFiles(paths); });

    auto makeButton = [this](const char* caption, int x, int y, int w, int h) {
        auto* button = new CSkinButton(QString::fromLatin1(caption), this);
        button->setGeometry(DluRect(kTemplateFont, x, y, w, h));
        return button;
    };
    m_btnOK = makeButton("OK", 148, 7, 85, 23);
    m_btnCancel = makeButton("Cancel", 148, 209, 85, 23);
    m_list = new CDragListBox(this);
    m_list->setGeometry(DluRect(kTemplateFont, 10, 26, 129, 186));
    // Tab reaches the list in its place, so a song can be chosen without the mouse.
    m_list->setFocusPolicy(Qt::StrongFocus);
    m_list->setAccessibleName(QStringLiteral("Songs"));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_btnUp = makeButton("Up", 10, 7, 129, 14);
    m_btnDown = makeButton("Down", 10, 218, 129, 14);
    m_btnDelete = makeButton("Delete", 148, 55, 85, 23);
    m_btnLoad = makeButton("Load", 148, 123, 85, 23);
    m_btnSave = makeButton("Save", 148, 159, 85, 23);
    m_btnAdd = makeButton("Adde", 148, 88, 85, 23);
}

void CPlayListDlg::ConnectControls()
{
    // A double-click on a skinned button reaches it as a second click, so Up, Down, Delete and
    // Add run twice, as the jukebox always did.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CPlayListDlg::OnSongDoubleClick);
    connect(m_list, &CDragListBox::PlayRowAsked, this, &CPlayListDlg::OnPlayRow);
    connect(&m_controller, &CJukeboxController::SongNamed, this, [this] { ShowWhichRowPlays(); });
    connect(m_btnUp, &QAbstractButton::clicked, this, &CPlayListDlg::OnMoveUp);
    connect(m_btnDown, &QAbstractButton::clicked, this, &CPlayListDlg::OnMoveDown);
    connect(m_btnDelete, &QAbstractButton::clicked, this, &CPlayListDlg::OnDeleteSong);
    connect(m_btnLoad, &QAbstractButton::clicked, this, &CPlayListDlg::OnLoadPlayList);
    connect(m_btnSave, &QAbstractButton::clicked, this, &CPlayListDlg::OnSavePlayList);
    connect(m_btnAdd, &QAbstractButton::clicked, this, &CPlayListDlg::OnAddSongs);
    connect(m_btnOK, &QAbstractButton::clicked, this, &CPlayListDlg::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &CPlayListDlg::reject);
}

void CPlayListDlg::OnInitDialog()
{
    for (CSkinButton* button :
         {m_btnDelete, m_btnLoad, m_btnSave, m_btnCancel, m_btnOK, m_btnUp, m_btnDown, m_btnAdd})
        button->AutoLoad();
    FillRowsInPlayOrder();
    ShowWhichRowPlays();
    m_list->SelectRow(m_controller.CurrentSong());
    m_btnDelete->setToolTip(QStringLiteral("Delete a song from the play list"));
    m_btnAdd->setToolTip(QStringLiteral("Add a directory to your play list"));
    m_btnLoad->setToolTip(QStringLiteral("Load a play list"));
    m_btnSave->setToolTip(QStringLiteral("Save your play list"));
    ApplyDialogColours(this);
    if (HasDialogColours())
        KeepSystemColours(m_list);
    m_btnOK->setFocus();
}

void CPlayListDlg::AddRow(const std::string& title, std::uint64_t id)
{
    // A title with a line break keeps one row, with the break shown where it is; the entry
    // keeps the file's name as it is.
    auto* row = new QListWidgetItem(OneLineText(PathToText(title)));
    row->setData(kIdRole, QVariant::fromValue<qulonglong>(id));
    m_list->addItem(row);
}

void CPlayListDlg::FillRowsInPlayOrder()
{
    m_list->setUpdatesEnabled(false);
    for (const CSongEntry& entry : m_songs.SongsInPlayOrder())
        AddRow(std::string(entry.Title()), entry.id);
    // An entry whose index lies outside the play order still gets a row, after the others, so
    // that the next commit gives it a place instead of losing it.
    const int nCount = m_songs.SongCount();
    for (const CSongEntry& entry : m_songs.Entries()) {
        if (entry.index < 0 || entry.index >= nCount)
            AddRow(std::string(entry.Title()), entry.id);
    }
    m_list->setUpdatesEnabled(true);
}

std::vector<std::uint64_t> CPlayListDlg::RowIds() const
{
    std::vector<std::uint64_t> ids;
    ids.reserve(static_cast<std::size_t>(m_list->count()));
    for (int row = 0; row < m_list->count(); ++row)
        ids.push_back(m_list->item(row)->data(kIdRole).toULongLong());
    return ids;
}

void CPlayListDlg::CommitRowOrder()
{
    m_songs.RenumberSongsByIds(RowIds());
}

void CPlayListDlg::accept()
{
    CommitRowOrder();
    m_sounds.PlaySound("Click");
    QDialog::accept();
}

void CPlayListDlg::reject()
{
    // Cancel, Esc and the close box: the moves not yet committed are dropped.
    m_sounds.PlaySound("Click");
    QDialog::reject();
}

void CPlayListDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the focused button, or OK when no button has the focus.
    auto* focused = qobject_cast<CSkinButton*>(focusWidget());
    if (ClickOnEnter(event, focused ? focused : m_btnOK))
        return;
    QDialog::keyPressEvent(event);
}

void CPlayListDlg::OnSongDoubleClick()
{
    OnPlayRow(m_list->SelectedRow());
}

void CPlayListDlg::OnPlayRow(int nRow)
{
    if (!m_controller.IsOn() || nRow < 0 || nRow >= m_list->count())
        return;
    m_list->SelectRow(nRow);
    CommitRowOrder();
    m_sounds.PlaySound("Click");
    m_controller.PlaySongAt(nRow);
}

void CPlayListDlg::ShowWhichRowPlays()
{
    const CNowPlaying& now = m_controller.NowPlaying();
    const std::uint64_t nPlaying = now.bNamed ? now.nEntryId : 0;
    if (nPlaying == m_nPlayingId)
        return;
    for (int row = 0; row < m_list->count(); ++row) {
        const std::uint64_t id = m_list->item(row)->data(kIdRole).toULongLong();
        if (id == m_nPlayingId)
            m_list->SetRowDescription(row, QString());
        else if (id == nPlaying)
            m_list->SetRowDescription(row, QStringLiteral("Playing"));
    }
    m_nPlayingId = nPlaying;
}

void CPlayListDlg::OnMoveUp()
{
    const int nSel = m_list->SelectedRow();
    if (nSel <= 0) {
        m_list->SelectRow(0);
        return;
    }
    QListWidgetItem* moved = m_list->takeItem(nSel);
    m_list->insertItem(nSel - 1, moved);
    m_list->SelectRow(nSel - 1);
}

void CPlayListDlg::OnMoveDown()
{
    const int nSel = m_list->SelectedRow();
    if (nSel < 0)
        return;
    if (nSel < m_list->count() - 1) {
        QListWidgetItem* moved = m_list->takeItem(nSel);
        m_list->insertItem(nSel + 1, moved);
        m_list->SelectRow(nSel + 1);
    } else {
        m_list->SelectRow(nSel);
    }
}

void CPlayListDlg::OnDeleteSong()
{
    m_sounds.PlaySound("Click");
    const int nSel = m_list->SelectedRow();
    if (nSel < 0)
        return;
    // The controller keeps the current song naming the same song; the one that plays goes on.
    if (!m_controller.RemoveSong(m_list->item(nSel)->data(kIdRole).toULongLong()))
        return;
    std::unique_ptr<QListWidgetItem> removed(m_list->takeItem(nSel));
    m_list->SelectRow(nSel == 0 ? 0 : nSel - 1);
}

void CPlayListDlg::OnLoadPlayList()
{
    m_sounds.PlaySound("Click");
    const QString startDir = PathToText(m_app.m_szStartDir);
    QDir::setCurrent(startDir);
    const QStringList chosen = m_chooser.ChooseFiles(this, LoadPlayListRequest(startDir));
    if (chosen.isEmpty())
        return;
    const std::string path = TextToPath(chosen.front());
    // A file that cannot be read (or does not answer) changes nothing: songs, rows and the
    // remembered name stay.
    if (!ReplaceSongListFromFileWithin(path, m_songs))
        return;
    m_app.m_playList.szFile = path;
    m_list->clear();
    FillRowsInPlayOrder();
    // The loaded list's entries are new: none of them plays.
    m_nPlayingId = 0;
    m_list->SelectRow(0);
}

void CPlayListDlg::OnSavePlayList()
{
    m_sounds.PlaySound("Click");
    const QString proposed = m_app.m_playList.IsSet() ? PathToText(m_app.m_playList.szFile)
                                                      : QString::fromLatin1(kDefaultPlayListName);
    const QString startDir = PathToText(m_app.m_szStartDir);
    QDir::setCurrent(startDir);
    const QStringList choice = m_chooser.ChooseFiles(this, SavePlayListRequest(proposed, startDir));
    if (choice.isEmpty())
        return;
    const QString& chosen = choice.front();
    // The file gets the committed order: moves not yet confirmed by OK are not in it.
    std::vector<std::string> unstorable;
    const QString shownName = QDir::toNativeSeparators(chosen);
    switch (WritePlayListFileWithin(TextToPath(chosen), m_songs, &unstorable)) {
    case EPlayListWrite::kWritten:
        break;
    case EPlayListWrite::kFailed:
        ShowPlainWarning(this, QStringLiteral("The play list could not be saved to \"%1\".\n"
                                              "The file was not changed.")
                                   .arg(shownName));
        return;
    case EPlayListWrite::kNoAnswer:
        ShowPlainWarning(this, QStringLiteral("The play list could not be saved to \"%1\": its "
                                              "folder does not answer.\nThe file may still be "
                                              "written when the folder answers again.")
                                   .arg(shownName));
        return;
    }
    if (!unstorable.empty()) {
        QString text = QStringLiteral("The play list was saved to \"%1\" without these songs: "
                                      "their names hold a line break or a Ctrl-Z, which a play "
                                      "list cannot store.\n")
                           .arg(shownName);
        const std::size_t nShown = std::min<std::size_t>(unstorable.size(), kMaxNamesShown);
        for (std::size_t i = 0; i < nShown; ++i)
            text += QStringLiteral("\n") + VisibleName(unstorable[i]);
        if (unstorable.size() > nShown)
            text += QStringLiteral("\n(and %1 more)").arg(unstorable.size() - nShown);
        ShowPlainWarning(this, text);
    }
}

void CPlayListDlg::OnAddSongs()
{
    m_sounds.PlaySound("Click");
    const QString startDir = PathToText(m_app.m_szStartDir);
    QDir::setCurrent(startDir);
    const QStringList chosen = m_chooser.ChooseFiles(this, AddSongsRequest(startDir));
    // The songs are taken as chosen: the dialog's filter offers MP3 files, but a typed name of
    // any existing file is accepted too.
    for (const QString& file : chosen) {
        const std::string path = TextToPath(file);
        const std::string title = TitleFromPath(path);
        if (m_songs.IsTitleInSongList(title))
            continue;
        AddRow(title, m_songs.AppendSong(title, path));
    }
}

void CPlayListDlg::OnDropFiles(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    for (const std::string& path : paths) {
        const std::string title = TitleFromPath(path);
        const bool bDuplicate = m_songs.IsTitleInSongList(title);
        // The "MP3" test looks at the upper-cased path, but the entry keeps the path as dropped
        // so that it names the file on a case-sensitive file system.
        if (bDuplicate || !ContainsMp3(UpperCaseAscii(path)))
            continue;
        AddRow(title, m_songs.AppendSong(title, path));
    }
    const int nCount = m_list->count();
    const int nCurrent = m_controller.CurrentSong();
    m_list->SelectRow(nCurrent >= 0 && nCurrent < nCount ? nCurrent : 0);
}

CSkinButton* CPlayListDlg::Button(int nControl) const
{
    switch (nControl) {
    case kOK:
        return m_btnOK;
    case kCancel:
        return m_btnCancel;
    case kUp:
        return m_btnUp;
    case kDown:
        return m_btnDown;
    case kDelete:
        return m_btnDelete;
    case kLoad:
        return m_btnLoad;
    case kSave:
        return m_btnSave;
    case kAdd:
        return m_btnAdd;
    default:
        return nullptr;
    }
}
