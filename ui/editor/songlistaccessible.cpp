/*
 * Presents the song list to screen readers as a list whose children are its rows, each with a
 * name, a state and actions. Rows are no objects of their own, so child() makes an interface for a
 * row when first asked, registers it with QAccessible and remembers its id in m_rows. Hit testing
 * and focus both go through child(), so a row keeps one interface while it lasts. Interfaces of
 * removed rows turn invalid and are deleted by a later sweep or with the list's interface.
 */
#include "ui/editor/songlistaccessible.h"

#include "ui/editor/draglistbox.h"

#include <QItemSelectionModel>
#include <QKeySequence>
#include <QPointer>
#include <QWindow>

namespace {

// One row of the song list.
class CSongRowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // The persistent index follows its row when rows above it come or go, and turns invalid once
    // the row is removed. A reader may still hold the interface then, so the methods that use the
    // row test isValid() first.
    CSongRowAccessible(CDragListBox* list, const QModelIndex& index) : m_list(list), m_index(index)
    {
    }

    int Row() const { return m_index.row(); }

    bool isValid() const override { return m_list && m_index.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text type) const override
    {
        if (!isValid())
            return QString();
        switch (type) {
        case QAccessible::Name: {
            const QString spoken = m_index.data(Qt::AccessibleTextRole).toString();
            return spoken.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : spoken;
        }
        case QAccessible::Description:
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect row = m_list->visualRect(m_index);
        // visualRect counts from the viewport's corner, while accessibility wants screen
        // coordinates.
        return row.translated(m_list->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = m_list->selectionModel()->isSelected(m_index);
        // The current row has the focus only while the list has it: once another control has
        // it, the row no longer claims it.
        state.focused = m_list->hasFocus() && m_list->currentIndex() == m_index;
        // A row scrolled fully out of view still exists as a child, but is reported as invisible.
        if (!m_list->viewport()->rect().intersects(m_list->visualRect(m_index)))
            state.invisible = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The action interface is a second base class, so its address differs from this; the cast
        // must come before the pointer turns into void*.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        return {CSongListAccessible::PlayAction(), toggleAction()};
    }
    QString localizedActionDescription(const QString& name) const override
    {
        if (name == CSongListAccessible::PlayAction())
            return QStringLiteral("Plays this song now, while the jukebox is on");
        return QAccessibleActionInterface::localizedActionDescription(name);
    }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        if (name == CSongListAccessible::PlayAction()) {
            m_list->AskToPlayRow(Row());
        } else if (name == toggleAction()) {
            const bool bSelected = m_list->selectionModel()->isSelected(m_index);
            // Toggling a selected row passes -1, which names no row, instead of selecting it
            // again.
            m_list->SelectRow(bSelected ? -1 : Row());
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == CSongListAccessible::PlayAction())
            return {QKeySequence(CDragListBox::kPlayKey).toString(QKeySequence::NativeText)};
        return {};
    }

private:
    QPointer<CDragListBox> m_list;
    QPersistentModelIndex m_index;
};

} // namespace

CSongListAccessible::CSongListAccessible(CDragListBox* list)
    : QAccessibleWidget(list, QAccessible::List)
{
}

CSongListAccessible::~CSongListAccessible()
{
    // The rows belong to no QObject whose end would remove them from QAccessible's registry, so
    // they are deleted here by id.
    for (const QAccessible::Id id : std::as_const(m_rows))
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* CSongListAccessible::Create(const QString&, QObject* object)
{
    auto* list = qobject_cast<CDragListBox*>(object);
    // For any other object null is returned, and Qt goes on to ask its other factories.
    return list ? new CSongListAccessible(list) : nullptr;
}

QString CSongListAccessible::PlayAction()
{
    return QStringLiteral("Play");
}

CDragListBox* CSongListAccessible::List() const
{
    return static_cast<CDragListBox*>(widget());
}

QAccessible::State CSongListAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // When a row has the focus, the list gives up its own claim, so that just one of them reports
    // it.
    if (focusChild())
        state.focused = false;
    return state;
}

int CSongListAccessible::childCount() const
{
    return List()->model()->rowCount();
}

QAccessibleInterface* CSongListAccessible::child(int nIndex) const
{
    if (nIndex < 0 || nIndex >= childCount())
        return nullptr;
    // Keyed by persistent index, not by number: after an insertion above, row 3 becomes row 4 and
    // still finds the interface it had. An absent key gives id 0, which QAccessible gives to no
    // interface.
    const QPersistentModelIndex index(List()->model()->index(nIndex, 0));
    if (const QAccessible::Id id = m_rows.value(index))
        return QAccessible::accessibleInterface(id);
    DropGoneRows();
    auto* row = new CSongRowAccessible(List(), index);
    m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

void CSongListAccessible::DropGoneRows() const
{
    // Sweeping only when the cache is as large as the list keeps most lookups cheap and still
    // bounds it. With 5 rows all cached, moving one by taking it out and inserting it again leaves
    // a dead key; the next request for that row sweeps 5 down to 4 and then adds the new one.
    if (m_rows.size() < childCount())
        return;
    for (auto row = m_rows.begin(); row != m_rows.end();) {
        if (row.key().isValid()) {
            ++row;
            continue;
        }
        QAccessible::deleteAccessibleInterface(row.value());
        row = m_rows.erase(row);
    }
}

int CSongListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Null, an interface of another kind, a removed row and a row of another list all give -1.
    const auto* row = dynamic_cast<const CSongRowAccessible*>(child);
    return row && row->isValid() && row->parent() == this ? row->Row() : -1;
}

QAccessibleInterface* CSongListAccessible::childAt(int x, int y) const
{
    // The reverse of the shift in a row's rect(): screen coordinates become viewport ones, as
    // indexAt expects. A point below the last row gives null.
    const QPoint inViewport = List()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = List()->indexAt(inViewport);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* CSongListAccessible::focusChild() const
{
    const QModelIndex current = List()->currentIndex();
    return List()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}
