/*
 * Shares one counted representation between copies of a string and gives a string its own when
 * shared text is about to change. Copying and assigning raise the count, Release lowers it and
 * deletes the representation at zero, and element access and Erase detach first while the count is
 * above one. Release leaves the pointer null, so whoever calls it, except the destructor, must set
 * a new representation straight after.
 */
#include "support/refstring.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

RefString::Rep* RefString::NewRep(std::uint32_t nCapacity)
{
    auto* rep = new Rep;
    if (nCapacity != 0)
        rep->pData = std::make_unique<char[]>(nCapacity);
    rep->nCapacity = nCapacity;
    return rep;
}

RefString::RefString() : m_pRep(NewRep(0)) {}

RefString::RefString(std::string_view text)
{
    // The limit keeps the cast below lossless and leaves npos free: no real length can equal it.
    if (text.size() > npos - 1)
        throw std::length_error("RefString holds at most 2^32 - 2 characters");
    const auto length = static_cast<std::uint32_t>(text.size());
    m_pRep = NewRep(length);
    if (length != 0)
        std::memcpy(m_pRep->pData.get(), text.data(), length);
    m_pRep->nLength = length;
}

RefString::RefString(const RefString& other) : m_pRep(other.m_pRep)
{
    ++m_pRep->nRefs;
}

RefString& RefString::operator=(const RefString& other)
{
    // Assigning a string to itself must not get in here: Release would null the pointer that is
    // then read back through other.
    if (m_pRep != other.m_pRep) {
        ++other.m_pRep->nRefs;
        Release();
        m_pRep = other.m_pRep;
    }
    m_pszBuffer.reset();
    return *this;
}

RefString::~RefString()
{
    Release();
}

void RefString::Release()
{
    // The representation owns its characters (when it has any) through pData.
    if (--m_pRep->nRefs == 0)
        delete m_pRep;
    m_pRep = nullptr;
}

void RefString::ThrowOutOfRange()
{
    // The layer's only error, thrown as plain text for callers that catch const char*.
    throw "Out of range exception occurred";
}

void RefString::MakePrivate()
{
    const std::uint32_t length = m_pRep->nLength;
    // The copy is made while the old characters are still held; the callers come with a count
    // above one, so Release only lowers it and the other holders keep their text.
    Rep* copy = NewRep(length);
    if (length != 0)
        std::memcpy(copy->pData.get(), m_pRep->pData.get(), length);
    copy->nLength = length;
    Release();
    m_pRep = copy;
}

const char* RefString::CStr() const
{
    const std::uint32_t length = m_pRep->nLength;
    // Each call builds a new buffer and frees the last, so a pointer from an earlier call ends
    // here even when the text is the same.
    m_pszBuffer = std::make_unique<char[]>(std::size_t{length} + 1);
    if (length != 0)
        std::memcpy(m_pszBuffer.get(), m_pRep->pData.get(), length);
    m_pszBuffer[length] = '\0';
    return m_pszBuffer.get();
}

char& RefString::operator[](std::uint32_t index)
{
    if (index >= m_pRep->nLength)
        ThrowOutOfRange();
    if (m_pRep->nRefs > 1)
        MakePrivate();
    // The caller may change the character, so the zero-terminated copy would go stale.
    m_pszBuffer.reset();
    return m_pRep->pData[index];
}

void RefString::Erase(std::uint32_t pos, std::uint32_t count)
{
    const std::uint32_t length = m_pRep->nLength;
    if (pos > length)
        ThrowOutOfRange();
    // The check above keeps length - pos from wrapping. With length 5, pos 2 and npos, count
    // becomes 3 and tail 0; with pos 5 it becomes 0 and nothing is detached.
    count = std::min(count, length - pos);
    if (count == 0)
        return;
    const std::uint32_t tail = length - pos - count;
    if (m_pRep->nRefs > 1) {
        // Copy what stays into private storage as large as the old text.
        Rep* copy = NewRep(length);
        std::memcpy(copy->pData.get(), m_pRep->pData.get(), pos);
        std::memcpy(copy->pData.get() + pos, m_pRep->pData.get() + pos + count, tail);
        copy->nLength = length - count;
        Release();
        m_pRep = copy;
    } else if (count == length) {
        m_pRep->nLength = 0;
    } else {
        // The ranges may overlap, hence memmove: taking 2 characters at 1 from "abcdef" moves
        // "def" from offset 3 to 1, and both ranges hold offset 3.
        std::memmove(m_pRep->pData.get() + pos, m_pRep->pData.get() + pos + count, tail);
        m_pRep->nLength = length - count;
    }
    m_pszBuffer.reset();
}

void RefString::TrimLeft()
{
    const std::string_view text = View();
    std::uint32_t spaces = 0;
    while (spaces < text.size() && text[spaces] == ' ')
        ++spaces;
    if (spaces != 0)
        Erase(0, spaces);
}

void RefString::TrimRight()
{
    const std::string_view text = View();
    std::uint32_t spaces = 0;
    // Testing the count first keeps the index from wrapping on empty or all-blank text. For "ab"
    // and two spaces the count is 2, and Erase(2, 2) follows.
    while (spaces < text.size() && text[text.size() - 1 - spaces] == ' ')
        ++spaces;
    if (spaces != 0)
        Erase(Length() - spaces, spaces);
}

void RefString::Trim()
{
    TrimLeft();
    TrimRight();
}
