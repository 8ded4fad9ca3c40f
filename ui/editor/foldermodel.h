#pragma once

#include "ui/editor/folderlisting.h"

#include <QAbstractListModel>
#include <QIcon>

#include <memory>
#include <vector>

// The rows of the file dialog's list: the latest snapshot of the folder, shown as it is; a row's
// text is made only when the row is drawn.
class CFolderModel final : public QAbstractListModel
{
public:
    CFolderModel(QIcon folderIcon, QIcon fileIcon, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const CFolderEntry& Entry(int nRow) const
    {
        return (*m_entries)[static_cast<std::size_t>(nRow)];
    }
    // Shows another snapshot (a reset of the model).
    void Show(std::shared_ptr<const std::vector<CFolderEntry>> entries);
    // The row of an entry, or -1.
    int RowOf(const CFolderEntry& entry) const;

private:
    const QIcon m_folderIcon;
    const QIcon m_fileIcon;
    std::shared_ptr<const std::vector<CFolderEntry>> m_entries;
};
