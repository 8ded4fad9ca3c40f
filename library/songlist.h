#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One song: the title shown to the user (the file name with its extension), the full path
// handed to the engine, and its place in the play order. Both texts live in one string: the
// title is a view of the path's tail when the path ends with it, as every song found on disk
// or read from a play-list file does, and follows the path otherwise.
class CSongEntry
{
public:
    CSongEntry() = default;
    CSongEntry(std::string_view title, std::string_view path);

    std::string_view Title() const
    {
        return std::string_view(m_szText).substr(m_szText.size() - m_nTitleLength);
    }
    std::string_view Path() const { return std::string_view(m_szText).substr(0, m_nPathLength); }

    std::int32_t index = 0;
    // Stable identity of the entry for as long as it is in the list; lets the play-list editor
    // tell apart entries that share a title.
    std::uint64_t id = 0;

private:
    std::string m_szText;
    std::uint32_t m_nPathLength = 0;
    std::uint32_t m_nTitleLength = 0;
};

struct CSongRef
{
    std::string title;
    std::string path;
    // The entry's id; 0 when no entry was found.
    std::uint64_t id = 0;
};

// The jukebox's one ordered list of songs. List order is the order of appending; play order is
// given by the index field alone.
class CSongList
{
public:
    int SongCount() const;
    // Appends at the end; the new entry's index is the number of entries before the append.
    // Returns the new entry's id.
    std::uint64_t AppendSong(std::string_view title, std::string_view path);
    // Makes room for this many entries in all, so a large list is built without regrowing.
    void ReserveSongs(std::size_t nCount);
    void ClearSongList();
    // Removes the first entry in list order with this title, looking at no more than limit
    // entries. Other indexes are left alone.
    // Part of the list's interface, kept though nothing calls it yet.
    bool RemoveSongByTitle(std::string_view title, int limit);
    bool IsTitleInSongList(std::string_view title) const;
    // Title, path and id of the last entry in list order whose index is k; empty texts and id 0
    // if none.
    CSongRef FindSongByIndex(int k) const;
    // For k from 0 to count-1, every entry whose index is k, in list order.
    std::vector<CSongEntry> SongsInPlayOrder() const;
    // New indexes from the editor's rows (see the source for the walking cursor rule).
    // Part of the list's interface, kept though nothing calls it yet (the editor uses ids).
    void RenumberSongsByTitles(const std::vector<std::string>& titles);

    // Identity-based operations used by the play-list editor.
    // Removes the entry with this id; every entry with a higher index moves down by one so
    // that the indexes stay 0 to count-1. Returns false when no entry has the id.
    bool RemoveSongById(std::uint64_t id);
    // Gives entry ids[i] the index i; entries not named keep their index.
    void RenumberSongsByIds(const std::vector<std::uint64_t>& ids);

    const std::vector<CSongEntry>& Entries() const { return m_entries; }

private:
    std::vector<CSongEntry> m_entries;
    std::uint64_t m_nNextId = 1;
};

// The one song list of the running jukebox.
extern CSongList g_songList;
