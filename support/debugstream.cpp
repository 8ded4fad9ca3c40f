#include "support/debugstream.h"

#include <cstdlib>
#include <iostream>

CDebugStream::~CDebugStream()
{
    // std::cerr is never destroyed, so it is still usable while statics are torn down.
    if (DebugOutputEnabled())
        FlushTo(std::cerr);
}

bool CDebugStream::HasText() const
{
    return !rdbuf()->str().empty();
}

bool CDebugStream::FlushTo(std::ostream& output)
{
    if (!HasText())
        return false;
    flush();
    std::string text = rdbuf()->str();
    text += '\n';
    output.write(text.data(), static_cast<std::streamsize>(text.size()));
    output.flush();
    str(std::string());
    clear();
    return true;
}

bool DebugOutputEnabled()
{
    return std::getenv("TAVORO_DEBUG") != nullptr;
}
