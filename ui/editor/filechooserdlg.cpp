#include "ui/editor/filechooserdlg.h"

#include "app/pathtext.h"
#include "ui/editor/foldermodel.h"
#include "ui/editor/offthread.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace {
// The selection kept across the snapshots of a folder that is still being read; a larger one
// is let go (only a person who selects while a huge folder reads loses it).
constexpr int kSelectionKept = 1000;

// An absolute path without ".", ".." or doubled slashes; ".." at the root stays at the root.
QString CleanAbsolute(const QString& path)
{
    QString clean = QDir::cleanPath(path);
    while (clean.startsWith(QLatin1String("/..")) &&
           (clean.size() == 3 || clean.at(3) == QLatin1Char('/')))
        clean.remove(0, 3);
    return clean.isEmpty() ? QStringLiteral("/") : clean;
}

// The folder above a clean absolute one; the root is its own.
QString ParentOf(const QString& folder)
{
    const int nSlash = folder.lastIndexOf(QLatin1Char('/'));
    return nSlash <= 0 ? QStringLiteral("/") : folder.left(nSlash);
}

// The names of a field that holds several, each in double quotes: "a.mp3" "b.mp3".
QStringList QuotedNames(const QString& text)
{
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    QStringList names;
    for (auto match = quoted.globalMatch(text); match.hasNext();)
        names << match.next().captured(1);
    return names;
}
} // namespace

CFileChooserDlg::CFileChooserDlg(const CFileRequest& request, QWidget* parent)
    : QDialog(parent), m_request(request)
{
    setWindowTitle(request.title);
    CreateControls();
    ConnectControls();
    m_name->setText(request.name);
    m_name->selectAll();
    m_name->setFocus();
    // A folder given relative, or none, is the working folder's.
    m_folder = QDir::currentPath();
    OpenFolder(AbsolutePath(request.folder));
}

CFileChooserDlg::~CFileChooserDlg() = default;

void CFileChooserDlg::CreateControls()
{
    const bool bSave = m_request.eMode == CFileRequest::kSaveFile;
    auto* grid = new QGridLayout(this);
    auto* lookInLabel = new QLabel(QStringLiteral("Look &in:"), this);
    m_lookIn = new QComboBox(this);
    m_lookIn->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_lookIn->setMinimumContentsLength(24);
    lookInLabel->setBuddy(m_lookIn);
    m_btnUp = new QToolButton(this);
    m_btnUp->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    m_btnUp->setToolTip(QStringLiteral("Parent folder"));
    m_btnUp->setAccessibleName(QStringLiteral("Parent folder"));

    // The style makes a new icon at every call: one of each is kept.
    m_folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    m_model = new CFolderModel(m_folderIcon, style()->standardIcon(QStyle::SP_FileIcon), this);
    m_view = new QListView(this);
    // Every row is as high as the first: the list lays out 100,000 rows without asking each.
    m_view->setUniformItemSizes(true);
    m_view->setSelectionMode(m_request.eMode == CFileRequest::kOpenFiles
                                 ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setModel(m_model);
    m_view->setAccessibleName(QStringLiteral("Files"));
    m_status = new QLabel(this);

    auto* nameLabel = new QLabel(QStringLiteral("File &name:"), this);
    m_name = new QLineEdit(this);
    nameLabel->setBuddy(m_name);
    m_btnAccept = new QPushButton(bSave ? QStringLiteral("&Save") : QStringLiteral("&Open"), this);
    // Enter in the name field presses it.
    m_btnAccept->setDefault(true);
    auto* typeLabel = new QLabel(QStringLiteral("Files of &type:"), this);
    m_filters = new QComboBox(this);
    m_filters->addItem(m_request.filterName);
    typeLabel->setBuddy(m_filters);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);

    grid->addWidget(lookInLabel, 0, 0);
    grid->addWidget(m_lookIn, 0, 1);
    grid->addWidget(m_btnUp, 0, 2);
    grid->addWidget(m_view, 1, 0, 1, 3);
    grid->addWidget(m_status, 2, 0, 1, 3);
    grid->addWidget(nameLabel, 3, 0);
    grid->addWidget(m_name, 3, 1);
    grid->addWidget(m_btnAccept, 3, 2);
    grid->addWidget(typeLabel, 4, 0);
    grid->addWidget(m_filters, 4, 1);
    grid->addWidget(m_btnCancel, 4, 2);
    grid->setRowStretch(1, 1);
    setTabOrder(m_lookIn, m_btnUp);
    setTabOrder(m_btnUp, m_view);
    setTabOrder(m_view, m_name);
    setTabOrder(m_name, m_filters);
    setTabOrder(m_filters, m_btnAccept);
    setTabOrder(m_btnAccept, m_btnCancel);
    // Room for a good many names, within the screen (a small one at a high scale).
    QSize size = QSize(540, 380).expandedTo(minimumSizeHint());
    if (const QScreen* shown = parentWidget() ? parentWidget()->screen() : screen())
        size = size.boundedTo(shown->availableGeometry().size() * 9 / 10);
    resize(size.expandedTo(minimumSizeHint()));
}

void CFileChooserDlg::ConnectControls()
{
    connect(&m_reader, &CFolderReader::SnapshotRead, this, &CFileChooserDlg::OnSnapshot);
    connect(m_view, &QAbstractItemView::activated, this, &CFileChooserDlg::OnActivated);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CFileChooserDlg::OnSelectionChanged);
    connect(m_lookIn, qOverload<int>(&QComboBox::activated), this, &CFileChooserDlg::OnLookIn);
    connect(m_btnUp, &QAbstractButton::clicked, this, [this] { OpenFolder(ParentOf(m_folder)); });
    connect(m_btnAccept, &QAbstractButton::clicked, this, &CFileChooserDlg::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &CFileChooserDlg::reject);
    // Enter and Backspace in the list are the list's (a folder opens, the parent opens): they
    // must not reach the dialog's default button too.
    m_view->installEventFilter(this);
}

void CFileChooserDlg::OpenFolder(const QString& folder)
{
    m_folder = CleanAbsolute(folder);
    m_bFolderRead = false;
    m_selectionText.clear();
    m_selectedNames.clear();
    m_model->Show(std::make_shared<const std::vector<CFolderEntry>>());
    // Until the folder's first names come (a folder that does not answer sends none).
    m_status->setText(QStringLiteral("Reading the folder…"));
    m_lookIn->clear();
    for (QString shown = m_folder;; shown = ParentOf(shown)) {
        m_lookIn->addItem(m_folderIcon, QDir::toNativeSeparators(shown), shown);
        if (ParentOf(shown) == shown)
            break;
    }
    m_btnUp->setEnabled(m_lookIn->count() > 1);
    m_reader.Read(TextToPath(m_folder), TextToPath(m_request.suffix));
}

void CFileChooserDlg::OnSnapshot(const CFolderSnapshot& snapshot)
{
    // A folder still being read grows under the person's eyes: what they selected, the row they
    // are on and the row at the top stay.
    std::vector<CFolderEntry> selected;
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    if (rows.size() <= kSelectionKept) {
        for (const QModelIndex& row : rows)
            selected.push_back(m_model->Entry(row.row()));
    }
    const QModelIndex current = m_view->currentIndex();
    const std::optional<CFolderEntry> currentEntry =
        current.isValid() ? std::optional(m_model->Entry(current.row())) : std::nullopt;
    const QModelIndex top = m_view->indexAt(QPoint(0, 0));
    const std::optional<CFolderEntry> topEntry =
        top.isValid() ? std::optional(m_model->Entry(top.row())) : std::nullopt;

    m_model->Show(snapshot.entries);

    // Put back as it was: the name field keeps what it shows (the person may be typing).
    const QSignalBlocker quiet(m_view->selectionModel());
    if (topEntry) {
        if (const int nRow = m_model->RowOf(*topEntry); nRow >= 0)
            m_view->scrollTo(m_model->index(nRow), QAbstractItemView::PositionAtTop);
    }
    if (currentEntry) {
        if (const int nRow = m_model->RowOf(*currentEntry); nRow >= 0)
            m_view->selectionModel()->setCurrentIndex(m_model->index(nRow),
                                                      QItemSelectionModel::NoUpdate);
    }
    QItemSelection kept;
    for (const CFolderEntry& entry : selected) {
        if (const int nRow = m_model->RowOf(entry); nRow >= 0)
            kept.select(m_model->index(nRow), m_model->index(nRow));
    }
    if (!kept.isEmpty())
        m_view->selectionModel()->select(kept, QItemSelectionModel::Select);
    m_view->viewport()->update();

    if (snapshot.nError != 0) {
        m_status->setText(QStringLiteral("This folder cannot be read: %1.")
                              .arg(QString::fromLocal8Bit(std::strerror(snapshot.nError))));
    } else if (!snapshot.bDone) {
        m_status->setText(QStringLiteral("Reading the folder: %1 names so far…")
                              .arg(QLocale().toString(m_model->rowCount())));
    } else {
        m_status->clear();
    }
    if (snapshot.bDone)
        m_bFolderRead = true;
}

void CFileChooserDlg::OnActivated(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const CFolderEntry& entry = m_model->Entry(index.row());
    if (entry.bFolder) {
        OpenFolder(m_folder + QLatin1Char('/') + PathToText(entry.name));
        return;
    }
    if (m_name->text() != m_selectionText || m_selectionText.isEmpty())
        m_name->setText(PathToText(entry.name));
    accept();
}

void CFileChooserDlg::OnSelectionChanged()
{
    QModelIndexList rows = m_view->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    QStringList names;
    for (const QModelIndex& row : rows) {
        const CFolderEntry& entry = m_model->Entry(row.row());
        if (!entry.bFolder)
            names << PathToText(entry.name);
    }
    if (names.isEmpty())
        return;
    QString text;
    if (names.size() == 1) {
        text = names.front();
    } else {
        QStringList shown;
        for (int k = 0; k < names.size() && k < kNamesShown; ++k)
            shown << QLatin1Char('"') + names[k] + QLatin1Char('"');
        text = shown.join(QLatin1Char(' '));
        if (names.size() > kNamesShown)
            text += QStringLiteral(" …");
    }
    m_selectedNames = names;
    m_selectionText = text;
    m_name->setText(text);
}

void CFileChooserDlg::OnLookIn(int nIndex)
{
    const QString folder = m_lookIn->itemData(nIndex).toString();
    if (!folder.isEmpty() && folder != m_folder)
        OpenFolder(folder);
}

QString CFileChooserDlg::AbsolutePath(const QString& name) const
{
    QString path = name;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    if (QDir::isRelativePath(path))
        path = m_folder + QLatin1Char('/') + path;
    return CleanAbsolute(path);
}

void CFileChooserDlg::accept()
{
    CTyped typed;
    typed.text = m_name->text();
    if (m_request.eMode == CFileRequest::kOpenFiles && !m_selectedNames.isEmpty() &&
        typed.text == m_selectionText)
        typed.names = m_selectedNames;
    else if (m_request.eMode == CFileRequest::kOpenFiles && typed.text.trimmed().startsWith('"'))
        typed.names = QuotedNames(typed.text);
    else if (!typed.text.isEmpty())
        typed.names = QStringList{typed.text};
    if (typed.names.isEmpty())
        return;
    m_typed.push_back(std::move(typed));
    if (!m_bLooking)
        LookAtNextTyped();
}

void CFileChooserDlg::LookAtNextTyped()
{
    if (m_typed.empty())
        return;
    // Each name may stand for itself or, without a suffix, for itself with the dialog's one.
    CTyped& typed = m_typed.front();
    typed.paths.clear();
    std::vector<std::string> paths;
    for (const QString& name : typed.names) {
        const QString path = AbsolutePath(name);
        const QString suffixed = WithDefaultSuffix(path, m_request.suffix);
        typed.paths << path << (suffixed == path ? QString() : suffixed);
        paths.push_back(TextToPath(path));
        paths.push_back(suffixed == path ? std::string() : TextToPath(suffixed));
    }
    m_bLooking = true;
    const unsigned nGeneration = ++m_nLookGeneration;
    RunOffWindowThread(
        this,
        [paths = std::move(paths)] {
            std::vector<EKind> kinds;
            kinds.reserve(paths.size());
            for (const std::string& path : paths) {
                struct stat info = {};
                if (path.empty() || ::stat(path.c_str(), &info) != 0)
                    kinds.push_back(kMissing);
                else
                    kinds.push_back(S_ISDIR(info.st_mode) ? kFolder : kFile);
            }
            return kinds;
        },
        [this, nGeneration](std::vector<EKind> kinds) { OnLooked(nGeneration, kinds); });
    QTimer::singleShot(kLookBound, this, [this, nGeneration] { OnLookOverdue(nGeneration); });
}

void CFileChooserDlg::OnLooked(unsigned nGeneration, const std::vector<EKind>& kinds)
{
    if (nGeneration != m_nLookGeneration || !m_bLooking)
        return;
    m_bLooking = false;
    const CTyped typed = std::move(m_typed.front());
    m_typed.pop_front();
    Act(typed, kinds);
    if (isVisible())
        LookAtNextTyped();
}

void CFileChooserDlg::OnLookOverdue(unsigned nGeneration)
{
    if (nGeneration != m_nLookGeneration || !m_bLooking)
        return;
    // The answer, should it ever come, is dropped; so are the names typed after these, which
    // may have been meant for a folder that was not reached.
    m_bLooking = false;
    ++m_nLookGeneration;
    m_typed.clear();
    m_status->setText(QStringLiteral("The folder of this name does not answer."));
}

void CFileChooserDlg::Act(const CTyped& typed, const std::vector<EKind>& kinds)
{
    const QStringList& paths = typed.paths;
    const auto openFolder = [this, &typed](const QString& folder) {
        // What was typed is done with; anything typed since stays.
        if (m_name->text() == typed.text)
            m_name->clear();
        OpenFolder(folder);
    };
    if (typed.names.size() == 1 && kinds[0] == kFolder) {
        openFolder(paths[0]);
        return;
    }
    if (m_request.eMode == CFileRequest::kSaveFile) {
        const bool bSuffixed = !paths[1].isEmpty();
        const QString target = bSuffixed ? paths[1] : paths[0];
        const EKind kind = bSuffixed ? kinds[1] : kinds[0];
        if (kind == kFolder) {
            openFolder(target);
            return;
        }
        if (kind == kFile && !AskToReplace(this, m_request.title, target))
            return;
        m_chosen = QStringList{target};
    } else {
        QStringList chosen;
        for (int k = 0; k < typed.names.size(); ++k) {
            // The name with the suffix first, as the name means it when it has none.
            const QString& asTyped = paths[2 * k];
            const QString& suffixed = paths[2 * k + 1];
            const auto nAsTyped = static_cast<std::size_t>(2 * k);
            if (!suffixed.isEmpty() && kinds[nAsTyped + 1] == kFile) {
                chosen << suffixed;
            } else if (kinds[nAsTyped] == kFile) {
                chosen << asTyped;
            } else {
                QMessageBox::warning(this, m_request.title,
                                     QStringLiteral("%1\nFile not found.\nPlease verify the "
                                                    "correct file name was given.")
                                         .arg(typed.names[k]));
                return;
            }
        }
        m_chosen = chosen;
    }
    m_typed.clear();
    QDialog::accept();
}

bool CFileChooserDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_view->currentIndex().isValid())
                OnActivated(m_view->currentIndex());
            else
                accept();
            return true;
        case Qt::Key_Backspace:
            if (ParentOf(m_folder) != m_folder)
                OpenFolder(ParentOf(m_folder));
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QStringList CDialogFileChooser::ChooseFiles(QWidget* parent, const CFileRequest& request)
{
    QStringList chosen;
    {
        CFileChooserDlg dialog(request, parent);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.ChosenFiles();
    }
#ifdef __GLIBC__
    // What the dialog's list held (4 MB for 100,000 names) goes back to the system: glibc keeps
    // freed memory for the process otherwise.
    malloc_trim(0);
#endif
    return chosen;
}
