#pragma once

// The play-list editor on the offscreen platform, with a real song list and controller and
// recording stand-ins for the sound player, the engine and the jukebox window.

#include "app/appstate.h"
#include "app/skinbutton.h"
#include "controller/controller.h"
#include "library/songlist.h"
#include "tests/common/workingfolder.h"
#include "tests/fakes/recordingfakes.h"
#include "ui/editor/draglistbox.h"
#include "ui/editor/filechooser.h"
#include "ui/editor/playlistdlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A file chooser that answers at once, the way the test says.
class CAnsweringChooser final : public IFileChooser
{
public:
    explicit CAnsweringChooser(std::function<QStringList(const CFileRequest&)> answer)
        : m_answer(std::move(answer))
    {
    }
    QStringList ChooseFiles(QWidget*, const CFileRequest& request) override
    {
        return m_answer(request);
    }

private:
    std::function<QStringList(const CFileRequest&)> m_answer;
};

class CEditorTest : public ::testing::Test
{
protected:
    CEditorTest()
        : m_controller(m_songs, m_engine, m_sounds, m_view),
          m_chooser([this](const CFileRequest& request) { return Answer(request); })
    {
        m_app.m_playList.szFile = "*";
        m_app.m_szStartDir = QFile::encodeName(m_folder.path()).toStdString();
    }

    // The editor's file dialogs are answered from m_loadAnswer, m_saveAnswer and m_songsAnswer
    // (an empty one is a cancel); what each asked, and from which working folder, is recorded.
    QStringList Answer(const CFileRequest& request)
    {
        const QString from = " from " + QDir::currentPath();
        switch (request.eMode) {
        case CFileRequest::kOpenFile:
            m_asked.push_back("load " + request.name + " in " + request.folder + from);
            return m_loadAnswer.isEmpty() ? QStringList() : QStringList{m_loadAnswer};
        case CFileRequest::kSaveFile:
            m_asked.push_back("save " + request.name + " in " + request.folder + from);
            return m_saveAnswer.isEmpty() ? QStringList() : QStringList{m_saveAnswer};
        case CFileRequest::kOpenFiles:
            m_asked.push_back("songs in " + request.folder + from);
            return m_songsAnswer;
        }
        return {};
    }

    // Switches the jukebox on without starting a song, and forgets what that played and showed.
    void SwitchOn()
    {
        m_controller.PowerOnForDrop();
        m_sounds.m_played.clear();
        m_view.m_log.clear();
    }

    // Appends songs named by their paths; the title is the text after the last slash.
    void AddSongs(const std::vector<std::string>& paths)
    {
        for (const std::string& path : paths)
            m_songs.AppendSong(path.substr(path.rfind('/') + 1), path);
    }

    // Opens the editor, its file dialogs answered by Answer.
    std::unique_ptr<CPlayListDlg> OpenEditor()
    {
        auto dlg = std::make_unique<CPlayListDlg>(m_songs, m_app, m_sounds, m_controller, nullptr,
                                                  &m_chooser);
        dlg->show();
        QApplication::processEvents();
        return dlg;
    }

    static std::vector<std::string> RowTexts(const CPlayListDlg& dlg)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < dlg.List()->count(); ++i)
            rows.push_back(dlg.List()->item(i)->text().toStdString());
        return rows;
    }

    std::vector<std::string> PathsInPlayOrder() const
    {
        std::vector<std::string> paths;
        for (const CSongEntry& e : m_songs.SongsInPlayOrder())
            paths.emplace_back(e.Path());
        return paths;
    }

    int Clicks() const
    {
        return static_cast<int>(
            std::count(m_sounds.m_played.begin(), m_sounds.m_played.end(), "Click"));
    }

    std::string FolderFile(const char* name) const
    {
        return QFile::encodeName(m_folder.filePath(QString::fromLatin1(name))).toStdString();
    }

    QTemporaryDir m_folder;
    // Tests move into other folders; the one the test started in comes back at the end.
    const CWorkingFolder m_startFolder;
    CSongList m_songs;
    CAppState m_app;
    CRecordingSounds m_sounds;
    CFakeEngine m_engine;
    CRecordingView m_view;
    CJukeboxController m_controller;
    CAnsweringChooser m_chooser;
    QString m_loadAnswer;
    QString m_saveAnswer;
    QStringList m_songsAnswer;
    std::vector<QString> m_asked;
};

// Real mouse input, delivered as the window system would.
inline void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void DoubleClick(QWidget* target, QPoint pos)
{
    SendMouse(target, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    SendMouse(target, QEvent::MouseButtonRelease, pos, Qt::NoButton);
    SendMouse(target, QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
    SendMouse(target, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

inline QPoint RowCentre(const CDragListBox* list, int nRow)
{
    return list->visualItemRect(list->item(nRow)).center();
}
