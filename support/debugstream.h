#pragma once

#include <ostream>
#include <sstream>

// A growable in-memory text stream whose text is handed to the debugger output once, when
// the process ends. Here the debugger output is standard error, and only when the
// environment variable TAVORO_DEBUG is set, so ordinary runs stay quiet.
class CDebugStream final : public std::stringstream
{
public:
    CDebugStream() = default;
    ~CDebugStream() override;
    CDebugStream(const CDebugStream&) = delete;
    CDebugStream& operator=(const CDebugStream&) = delete;

    bool HasText() const;
    // Appends a line feed to the pending text, writes all of it to output in one piece and
    // empties the stream, so the text can never be delivered twice. Writes nothing and returns
    // false when no text is pending.
    bool FlushTo(std::ostream& output);
};

// True when the environment asks for the debug text at exit (TAVORO_DEBUG is set).
bool DebugOutputEnabled();

extern CDebugStream g_debugStream;
