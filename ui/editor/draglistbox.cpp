#include "ui/editor/draglistbox.h"

#include "app/framelines.h"
#include "ui/editor/droprule.h"
#include "ui/editor/songlistaccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {
constexpr int kMarkHeight = 4;
constexpr int kScrollIntervalMs = 100;

// With uniform row sizes the view asks for the size of one row only; this answers with the
// width of the widest row, so the horizontal scroll bar reaches the end of every title.
class CWidestRowDelegate final : public QStyledItemDelegate
{
public:
    explicit CWidestRowDelegate(CDragListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const int nOwnText =
            option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        const int nMargins = std::max(0, size.width() - nOwnText);
        size.setWidth(std::max(size.width(), m_list->WidestText() + nMargins));
        return size;
    }

private:
    CDragListBox* m_list;
};
} // namespace

CDragListBox::CDragListBox(QWidget* parent) : QListWidget(parent)
{
    // Screen readers find the rows through the list's own interface, made by this factory.
    static const bool bFactoryInstalled = [] {
        QAccessible::installFactory(&CSongListAccessible::Create);
        return true;
    }();
    Q_UNUSED(bFactoryInstalled)
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Our own drag replaces Qt's: a move stays inside the list and follows the drop rule.
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    m_measuredFont = font();
    m_latinAdvances.fill(-1);
    setItemDelegate(new CWidestRowDelegate(this));
    connect(model(), &QAbstractItemModel::rowsInserted, this, &CDragListBox::OnRowsInserted);
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { m_nWidestText = 0; });
    m_scrollTimer.setInterval(kScrollIntervalMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, &CDragListBox::AutoScroll);
}

CDragListBox::~CDragListBox()
{
    // The base classes empty the model after this destructor has run; its notices must not
    // reach this part of the object any more.
    disconnect(model(), nullptr, this, nullptr);
}

int CDragListBox::SelectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void CDragListBox::SelectRow(int nRow)
{
    if (nRow >= 0 && nRow < count()) {
        setCurrentRow(nRow, QItemSelectionModel::ClearAndSelect);
        return;
    }
    clearSelection();
    setCurrentRow(-1);
}

bool CDragListBox::Dropped(int nSource, int nTarget)
{
    const std::optional<int> position = DroppedRowPosition(nSource, nTarget, count());
    if (!position)
        return false;
    QListWidgetItem* moved = takeItem(nSource);
    insertItem(*position, moved);
    SelectRow(*position);
    return true;
}

void CDragListBox::AskToPlayRow(int nRow)
{
    if (nRow >= 0 && nRow < count())
        emit PlayRowAsked(nRow);
}

void CDragListBox::SetRowDescription(int nRow, const QString& description)
{
    QListWidgetItem* row = item(nRow);
    if (!row || row->data(Qt::AccessibleDescriptionRole).toString() == description)
        return;
    row->setData(Qt::AccessibleDescriptionRole, description);
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    changed.setChild(nRow);
    QAccessible::updateAccessibility(&changed);
}

void CDragListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == kPlayKey && event->modifiers() == Qt::NoModifier && SelectedRow() >= 0) {
        AskToPlayRow(SelectedRow());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CDragListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    // The row the keyboard is on takes the focus with the list: screen readers are told so, as
    // they are when the keyboard moves to another row.
    if (currentRow() >= 0) {
        QAccessibleEvent focused(this, QAccessible::Focus);
        focused.setChild(currentRow());
        QAccessible::updateAccessibility(&focused);
    }
}

int CDragListBox::RowAt(QPoint pos) const
{
    if (!viewport()->rect().contains(pos))
        return -1;
    return indexAt(pos).row();
}

void CDragListBox::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_nDragSource = RowAt(event->position().toPoint());
    m_pressPos = event->position().toPoint();
    m_bDragging = false;
}

void CDragListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_nDragSource < 0 || !(event->buttons() & Qt::LeftButton)) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    // While the button is held on a row the selection stays on that row: no drag-select.
    const QPoint pos = event->position().toPoint();
    if (!m_bDragging && (pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_bDragging = true;
    Dragging(pos);
}

void CDragListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bDragging || event->button() != Qt::LeftButton) {
        m_nDragSource = -1;
        QListWidget::mouseReleaseEvent(event);
        return;
    }
    const int nSource = m_nDragSource;
    const int nTarget = RowAt(event->position().toPoint());
    EndDrag();
    Dropped(nSource, nTarget);
}

void CDragListBox::Dragging(QPoint pos)
{
    m_lastPos = pos;
    const int nTarget = RowAt(pos);
    viewport()->setCursor(nTarget >= 0 ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    SetInsertionMark(nTarget);
    const bool bOutside = pos.y() < 0 || pos.y() >= viewport()->height();
    if (bOutside && !m_scrollTimer.isActive())
        m_scrollTimer.start();
    else if (!bOutside)
        m_scrollTimer.stop();
}

void CDragListBox::EndDrag()
{
    m_scrollTimer.stop();
    m_bDragging = false;
    m_nDragSource = -1;
    SetInsertionMark(-1);
    viewport()->unsetCursor();
}

void CDragListBox::AutoScroll()
{
    if (!m_bDragging) {
        m_scrollTimer.stop();
        return;
    }
    verticalScrollBar()->triggerAction(m_lastPos.y() < 0 ? QAbstractSlider::SliderSingleStepSub
                                                         : QAbstractSlider::SliderSingleStepAdd);
}

void CDragListBox::SetInsertionMark(int nRow)
{
    if (nRow == m_nMarkRow)
        return;
    m_nMarkRow = nRow;
    viewport()->update();
}

bool CDragListBox::event(QEvent* event)
{
    const bool bHandled = QListWidget::event(event);
    // The list's own paint, not its viewport's: the style has drawn the frame around the rows,
    // which at some screen scales leaves a side out or only half of it. Filled again as whole
    // bands in the style's colours, it is the same frame at scale 1.
    if (event->type() == QEvent::Paint && frameWidth() == 1) {
        QPainter painter(this);
        FillFrameLines(painter, frameRect(), StyleFrameLineColours(*this));
    }
    return bHandled;
}

void CDragListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (m_nMarkRow < 0 || m_nMarkRow >= count())
        return;
    // A half-tone band inverted over the rows, centred on the top edge of the target row, so it
    // shows on any colours beneath it.
    const QRect row = visualItemRect(item(m_nMarkRow));
    const QRect band(0, row.top() - kMarkHeight / 2, viewport()->width(), kMarkHeight);
    QPainter painter(viewport());
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(band, QBrush(Qt::white, Qt::Dense4Pattern));
}

void CDragListBox::OnRowsInserted(const QModelIndex&, int nFirst, int nLast)
{
    const int nBefore = m_nWidestText;
    for (int row = nFirst; row <= nLast; ++row)
        m_nWidestText = std::max(m_nWidestText, TextWidth(item(row)->text()));
    if (m_nWidestText != nBefore)
        scheduleDelayedItemsLayout();
}

int CDragListBox::TextWidth(const QString& text)
{
    if (m_measuredFont != font()) {
        m_measuredFont = font();
        m_latinAdvances.fill(-1);
        m_otherAdvances.clear();
    }
    const QFontMetrics metrics(m_measuredFont);
    int nWidth = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < m_latinAdvances.size()) {
            int& advance = m_latinAdvances[code];
            if (advance < 0)
                advance = metrics.horizontalAdvance(c);
            nWidth += advance;
            continue;
        }
        auto found = m_otherAdvances.find(code);
        if (found == m_otherAdvances.end())
            found = m_otherAdvances.insert(code, metrics.horizontalAdvance(c));
        nWidth += *found;
    }
    return nWidth;
}
