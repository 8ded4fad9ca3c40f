/*
 * Fills in the requests that a file chooser carries out to load, save or add; no dialog is opened
 * and no file is touched here. Loading and saving share one helper for filter and suffix and then
 * set their own name, while adding builds its request alone and sets none.
 */
#include "ui/editor/playlistfiledialogs.h"

#include <QDir>

namespace {
CFileRequest PlayListRequest(CFileRequest::EMode eMode, const char* title, const QString& folder)
{
    CFileRequest request;
    request.eMode = eMode;
    request.title = QString::fromLatin1(title);
    request.filterName = QStringLiteral("Play List Files (*.tvl)");
    request.suffix = QStringLiteral("tvl");
    request.folder = folder;
    return request;
}
} // namespace

CFileRequest LoadPlayListRequest(const QString& startDir)
{
    CFileRequest request = PlayListRequest(CFileRequest::kOpenFile, "Load Play List", startDir);
    // Always the default name, whatever play list is remembered.
    request.name = QString::fromLatin1(kDefaultPlayListName);
    return request;
}

CFileRequest SavePlayListRequest(const QString& proposedName, const QString& startDir)
{
    CFileRequest request = PlayListRequest(CFileRequest::kSaveFile, "Save Play List", startDir);
    // A proposed path opens the dialog in its own folder, as a dialog given a path does.
    const int nSlash = proposedName.lastIndexOf(QLatin1Char('/'));
    if (nSlash >= 0) {
        // With start folder "/music", "/lists/a.tvl" opens "/lists", as filePath keeps an absolute
        // path, and "sub/a.tvl" opens "/music/sub". The slash stays in left() so that "/a.tvl"
        // gives "/" and not the start folder.
        request.folder = QDir::cleanPath(QDir(startDir).filePath(proposedName.left(nSlash + 1)));
        request.name = proposedName.mid(nSlash + 1);
    } else {
        request.name = proposedName;
    }
    return request;
}

CFileRequest AddSongsRequest(const QString& startDir)
{
    CFileRequest request;
    request.eMode = CFileRequest::kOpenFiles;
    request.title = QStringLiteral("Load Songs");
    request.filterName = QStringLiteral("Song Files (*.mp3)");
    request.suffix = QStringLiteral("mp3");
    request.folder = startDir;
    return request;
}
