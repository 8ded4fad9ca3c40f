#pragma once

#include <QLoggingCategory>
#include <QString>

// Reads how songs end from the engine's own log ("song ended", "song aborted: ..."), which it
// switches on for its lifetime. One at a time, on the user-interface thread.
class CEngineLog final
{
public:
    enum EEnd
    {
        kNoEnd,
        kComplete,
        kAbort,
    };

    CEngineLog()
    {
        s_pLog = this;
        m_fnPrevious = qInstallMessageHandler(&CEngineLog::Handle);
        QLoggingCategory::setFilterRules(QStringLiteral("tavoro.playback.engine.info=true"));
    }
    ~CEngineLog()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_fnPrevious);
        s_pLog = nullptr;
    }
    CEngineLog(const CEngineLog&) = delete;
    CEngineLog& operator=(const CEngineLog&) = delete;

    // How the last song ended since the last Forget, kNoEnd when none has.
    EEnd LastEnd() const { return m_eLastEnd; }
    void Forget() { m_eLastEnd = kNoEnd; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (s_pLog && context.category &&
            qstrcmp(context.category, "tavoro.playback.engine") == 0) {
            if (text.startsWith(QLatin1String("song ended")))
                s_pLog->m_eLastEnd = kComplete;
            else if (text.startsWith(QLatin1String("song aborted")))
                s_pLog->m_eLastEnd = kAbort;
            return;
        }
        if (s_pLog && s_pLog->m_fnPrevious)
            s_pLog->m_fnPrevious(type, context, text);
    }

    static inline CEngineLog* s_pLog = nullptr;
    QtMessageHandler m_fnPrevious = nullptr;
    EEnd m_eLastEnd = kNoEnd;
};
