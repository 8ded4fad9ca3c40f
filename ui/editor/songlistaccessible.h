#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPersistentModelIndex>

class CDragListBox;

// What screen readers find in the editor's song list: a list whose rows are list items, named
// by their text and described as the list's model describes them (Qt::AccessibleDescriptionRole:
// the editor says there which row plays), selected as the list selects them, and focused only
// while the list itself has the keyboard focus, so that no other object claims the focus with
// them. Each row offers the actions "Play", which does what a double-click on it does (the list
// asks for the row to be played), and "Toggle", which selects it or takes the selection away.
// While a row has the focus the list leaves the focus to it.
class CSongListAccessible final : public QAccessibleWidget
{
public:
    explicit CSongListAccessible(CDragListBox* list);
    ~CSongListAccessible() override;
    CSongListAccessible(const CSongListAccessible&) = delete;
    CSongListAccessible& operator=(const CSongListAccessible&) = delete;

    // The interface factory Qt asks for the song list's interface; null for any other object.
    static QAccessibleInterface* Create(const QString& className, QObject* object);
    // The name of the row action that plays the row.
    static QString PlayAction();

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int nIndex) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    CDragListBox* List() const;
    // Forgets the rows that have left the list, once as many are kept as there are rows.
    void DropGoneRows() const;

    // The rows' interfaces, made when asked for and kept while their row is in the list, so a
    // row keeps its identity on the accessibility bus while it moves.
    mutable QHash<QPersistentModelIndex, QAccessible::Id> m_rows;
};
