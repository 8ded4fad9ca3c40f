#include "library/songlist.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>
#include <unordered_map>

CSongList g_songList;

CSongEntry::CSongEntry(std::string_view title, std::string_view path)
    : m_nPathLength(static_cast<std::uint32_t>(path.size())),
      m_nTitleLength(static_cast<std::uint32_t>(title.size()))
{
    const bool bTitleEndsPath = path.size() >= title.size() &&
                                path.compare(path.size() - title.size(), title.size(), title) == 0;
    m_szText.reserve(path.size() + (bTitleEndsPath ? 0 : title.size()));
    m_szText.append(path);
    if (!bTitleEndsPath)
        m_szText.append(title);
}

int CSongList::SongCount() const
{
    return static_cast<int>(m_entries.size());
}

std::uint64_t CSongList::AppendSong(std::string_view title, std::string_view path)
{
    CSongEntry entry(title, path);
    entry.index = static_cast<std::int32_t>(m_entries.size());
    entry.id = m_nNextId++;
    m_entries.push_back(std::move(entry));
    return m_entries.back().id;
}

void CSongList::ReserveSongs(std::size_t nCount)
{
    m_entries.reserve(nCount);
}

void CSongList::ClearSongList()
{
    // Ids keep counting, so an editor row that outlived a clear never names a new entry.
    m_entries.clear();
}

bool CSongList::RemoveSongByTitle(std::string_view title, int limit)
{
    const auto nExamined = std::min<std::size_t>(std::max(limit, 0), m_entries.size());
    const auto end = m_entries.begin() + static_cast<std::ptrdiff_t>(nExamined);
    const auto found = std::find_if(m_entries.begin(), end,
                                    [&](const CSongEntry& e) { return e.Title() == title; });
    if (found == end)
        return false;
    m_entries.erase(found);
    return true;
}

bool CSongList::IsTitleInSongList(std::string_view title) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const CSongEntry& e) { return e.Title() == title; });
}

CSongRef CSongList::FindSongByIndex(int k) const
{
    const auto found = std::find_if(m_entries.rbegin(), m_entries.rend(),
                                    [k](const CSongEntry& e) { return e.index == k; });
    if (found == m_entries.rend())
        return {};
    return {std::string(found->Title()), std::string(found->Path()), found->id};
}

std::vector<CSongEntry> CSongList::SongsInPlayOrder() const
{
    // A stable counting sort by index: the same sequence as walking the whole list once for
    // every k from 0 to count-1, in linear time.
    const std::size_t nCount = m_entries.size();
    std::vector<std::size_t> starts(nCount + 1, 0);
    for (const CSongEntry& e : m_entries) {
        if (e.index >= 0 && static_cast<std::size_t>(e.index) < nCount)
            ++starts[static_cast<std::size_t>(e.index) + 1];
    }
    for (std::size_t k = 1; k <= nCount; ++k)
        starts[k] += starts[k - 1];

    std::vector<const CSongEntry*> slots(starts[nCount], nullptr);
    for (const CSongEntry& e : m_entries) {
        if (e.index >= 0 && static_cast<std::size_t>(e.index) < nCount)
            slots[starts[static_cast<std::size_t>(e.index)]++] = &e;
    }
    std::vector<CSongEntry> ordered;
    ordered.reserve(slots.size());
    for (const CSongEntry* e : slots)
        ordered.push_back(*e);
    return ordered;
}

// The editor's commit walks a cursor over the list: for row i it examines the next n entries
// (n = number of rows), continuing where row i-1 stopped and wrapping at the end, and every
// examined entry whose title equals row i's text takes index i. Row i therefore examines the
// list positions (i*n + j) mod count for j in [0, n). An entry ends with the highest row whose
// window holds it and whose text is its title. Walking the rows from last to first, each entry
// is settled the first time a window finds it, so every entry is assigned at most once.
void CSongList::RenumberSongsByTitles(const std::vector<std::string>& titles)
{
    const std::size_t nCount = m_entries.size();
    const std::size_t nRows = titles.size();
    if (nCount == 0 || nRows == 0)
        return;

    std::unordered_map<std::string_view, std::set<std::size_t>> unsettled;
    unsettled.reserve(nCount);
    for (std::size_t p = 0; p < nCount; ++p)
        unsettled[m_entries[p].Title()].insert(p);

    const bool bWindowCoversAll = nRows >= nCount;
    auto settle = [&](std::set<std::size_t>& positions, std::size_t first, std::size_t last,
                      std::int32_t row) {
        auto it = positions.lower_bound(first);
        while (it != positions.end() && *it < last) {
            m_entries[*it].index = row;
            it = positions.erase(it);
        }
    };

    for (std::size_t i = nRows; i-- > 0;) {
        const auto found = unsettled.find(titles[i]);
        if (found == unsettled.end() || found->second.empty())
            continue;
        const auto row = static_cast<std::int32_t>(i);
        if (bWindowCoversAll) {
            settle(found->second, 0, nCount, row);
            continue;
        }
        // Computed in 64 bits: i*n overflows 32 bits for lists of a few tens of thousands.
        const std::size_t first =
            static_cast<std::size_t>((static_cast<unsigned long long>(i) * nRows) % nCount);
        const std::size_t last = first + nRows;
        settle(found->second, first, std::min(last, nCount), row);
        if (last > nCount)
            settle(found->second, 0, last - nCount, row);
    }
}

bool CSongList::RemoveSongById(std::uint64_t id)
{
    // Ids are handed out in increasing order and entries never move, so the list is sorted by id.
    const auto found =
        std::lower_bound(m_entries.begin(), m_entries.end(), id,
                         [](const CSongEntry& e, std::uint64_t wanted) { return e.id < wanted; });
    if (found == m_entries.end() || found->id != id)
        return false;
    const std::int32_t removedIndex = found->index;
    m_entries.erase(found);
    for (CSongEntry& e : m_entries) {
        if (e.index > removedIndex)
            --e.index;
    }
    return true;
}

void CSongList::RenumberSongsByIds(const std::vector<std::uint64_t>& ids)
{
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto found = std::lower_bound(
            m_entries.begin(), m_entries.end(), ids[i],
            [](const CSongEntry& e, std::uint64_t wanted) { return e.id < wanted; });
        if (found != m_entries.end() && found->id == ids[i])
            found->index = static_cast<std::int32_t>(i);
    }
}
