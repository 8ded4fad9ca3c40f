/*
 * Serves one shared, read-only list of folder entries to a view. Show swaps the pointer inside a
 * model reset, and the other methods read whatever list it last set. That list starts empty rather
 * than null, and Show must not be given null, since rowCount dereferences it.
 */
#include "ui/editor/foldermodel.h"

#include "app/pathtext.h"

#include <algorithm>
#include <utility>

CFolderModel::CFolderModel(QIcon folderIcon, QIcon fileIcon, QObject* parent)
    : QAbstractListModel(parent), m_folderIcon(std::move(folderIcon)),
      m_fileIcon(std::move(fileIcon)),
      m_entries(std::make_shared<const std::vector<CFolderEntry>>())
{
}

int CFolderModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entries->size());
}

QVariant CFolderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const CFolderEntry& entry = Entry(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return OneLineText(PathToText(entry.name));
    case Qt::DecorationRole:
        return entry.bFolder ? m_folderIcon : m_fileIcon;
    default:
        return {};
    }
}

void CFolderModel::Show(std::shared_ptr<const std::vector<CFolderEntry>> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int CFolderModel::RowOf(const CFolderEntry& entry) const
{
    // The search needs the entries in ListedBefore order and may stop at a neighbour: for file "b"
    // among "a" and "c" it stops at "c", so the equality test gives -1.
    const auto found = std::lower_bound(m_entries->begin(), m_entries->end(), entry, ListedBefore);
    return found != m_entries->end() && *found == entry
               ? static_cast<int>(found - m_entries->begin())
               : -1;
}
