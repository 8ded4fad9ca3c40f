#pragma once

#include "app/appstate.h"
#include "app/settingsstore.h"
#include "library/songlist.h"
#include "tests/common/workingfolder.h"
#include "tests/fakes/recordingfakes.h"
#include "ui/jukebox/jukeboxdlg.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

// A jukebox window over the recording fakes, started in a temporary folder of its own (the
// folder it scans for songs) with its settings under an application name the suite chooses, in
// the private HOME of the tests' main. No settings file is left before or after a test.
class JukeboxDlgFixture : public ::testing::Test
{
protected:
    explicit JukeboxDlgFixture(QString appName) : m_appName(std::move(appName)) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_inFolder.emplace(QFile::encodeName(m_folder.path()).toStdString());
        ASSERT_TRUE(m_inFolder->Entered());
        QFile::remove(SettingsFile());
    }
    void TearDown() override
    {
        // The window goes first: whatever it writes as it goes is removed after it.
        m_dlg.reset();
        m_inFolder.reset();
        QFile::remove(SettingsFile());
    }

    QString SettingsFile() const
    {
        return CSettingsStore(QStringLiteral("Quorvel"), m_appName).FileName();
    }
    // Empty files in the start folder: the window's scan takes those ending in ".mp3" as songs.
    void MakeSongFiles(const QStringList& names)
    {
        for (const QString& name : names) {
            QFile file(m_folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        }
    }
    // Makes the window on the settings as they are now and shows it.
    CJukeboxDlg& Open(CJukeboxDlgWindows windows = {})
    {
        m_store = std::make_unique<CSettingsStore>(QStringLiteral("Quorvel"), m_appName);
        m_dlg = std::make_unique<CJukeboxDlg>(m_app, *m_store, m_songs, m_engine, m_sounds,
                                              std::move(windows));
        m_dlg->show();
        return *m_dlg;
    }

    const QString m_appName;
    QTemporaryDir m_folder;
    std::optional<CWorkingFolder> m_inFolder;
    CAppState m_app;
    CSongList m_songs;
    CFakeEngine m_engine;
    CRecordingSounds m_sounds;
    std::unique_ptr<CSettingsStore> m_store;
    std::unique_ptr<CJukeboxDlg> m_dlg;
};
