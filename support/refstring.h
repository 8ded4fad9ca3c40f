#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

// A string whose characters are shared between copies and counted, and copied only when one
// copy is about to change them. The count is not atomic: strings that several threads share
// must be guarded by their owner (SharedRegistry holds a lock for that).
class RefString
{
public:
    // The count that means "everything up to the end" for Erase.
    static constexpr std::uint32_t npos = 0xFFFFFFFFu;

    RefString();
    explicit RefString(std::string_view text);
    RefString(const RefString& other);
    RefString& operator=(const RefString& other);
    virtual ~RefString();

    virtual void TrimLeft();
    virtual void TrimRight();
    virtual void Trim();

    std::uint32_t Length() const { return m_pRep->nLength; }
    std::string_view View() const { return std::string_view(m_pRep->pData.get(), m_pRep->nLength); }
    // True while another string shares these characters.
    bool IsShared() const { return m_pRep->nRefs > 1; }
    // A zero-terminated copy, kept until the string next changes.
    const char* CStr() const;

    // Access for writing: takes a private copy first when the characters are shared. An index
    // not below the length throws the text "Out of range exception occurred".
    char& operator[](std::uint32_t index);
    // Removes count characters from pos; npos (or any count past the end) removes the rest.
    // A pos beyond the length throws the same text as element access.
    void Erase(std::uint32_t pos, std::uint32_t count = npos);

    friend bool operator<(const RefString& a, const RefString& b) { return a.View() < b.View(); }
    friend bool operator==(const RefString& a, const RefString& b) { return a.View() == b.View(); }
    friend bool operator!=(const RefString& a, const RefString& b) { return !(a == b); }

private:
    struct Rep
    {
        // Not zero-terminated. A capacity of 0 means there is no owned storage.
        std::unique_ptr<char[]> pData;
        std::uint32_t nLength = 0;
        std::uint32_t nCapacity = 0;
        std::uint32_t nRefs = 1;
    };

    static Rep* NewRep(std::uint32_t nCapacity);
    void Release();
    void MakePrivate();
    [[noreturn]] static void ThrowOutOfRange();

    mutable std::unique_ptr<char[]> m_pszBuffer;
    Rep* m_pRep;
};
