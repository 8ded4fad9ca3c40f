#pragma once

#include <QFont>
#include <QHash>
#include <QListWidget>
#include <QPoint>
#include <QTimer>

#include <array>

// A single-selection list whose rows the user reorders by dragging one onto another. While a
// row is dragged an insertion mark shows where it will go, and the list scrolls when the pointer
// leaves it above or below. Moving a row keeps its item, and so whatever data the item carries.
// Rows all have one height and the width of the widest text, so that a list of a hundred
// thousand songs lays out at once instead of measuring every row. Its frame shows whole on every
// side at any screen scale. A row is asked to be played (PlayRowAsked) by the play key or by a
// screen reader's "Play" action on it (ui/editor/songlistaccessible.h); a double-click is the
// list's own itemDoubleClicked.
class CDragListBox final : public QListWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDragListBox)

public:
    // The key that asks for the selected row to be played: what a double-click does, from the
    // keyboard. Space, because Enter and Esc belong to the dialog (OK and Cancel), and in a list
    // of single selection Space otherwise only selects the row that is selected already.
    static constexpr Qt::Key kPlayKey = Qt::Key_Space;

    explicit CDragListBox(QWidget* parent = nullptr);
    ~CDragListBox() override;

    // The selected row, or -1 when none is selected.
    int SelectedRow() const;
    // Selects the row; a row that does not exist leaves no row selected.
    void SelectRow(int nRow);
    // The row the insertion mark sits on while a row is dragged, or -1.
    int InsertionMarkRow() const { return m_nMarkRow; }
    bool IsDragging() const { return m_bDragging; }
    // Moves row nSource as a release over row nTarget does; returns whether a row moved.
    bool Dropped(int nSource, int nTarget);
    // The width of the widest text the rows have held since the list was last emptied.
    int WidestText() const { return m_nWidestText; }
    // Asks for the row to be played, as a double-click on it does.
    void AskToPlayRow(int nRow);
    // Gives the row the description a screen reader reads after its name, and tells screen
    // readers that it changed.
    void SetRowDescription(int nRow, const QString& description);

signals:
    void PlayRowAsked(int nRow);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The row under a point of the viewport; -1 outside the rows.
    int RowAt(QPoint pos) const;
    void Dragging(QPoint pos);
    void EndDrag();
    void AutoScroll();
    void SetInsertionMark(int nRow);
    void OnRowsInserted(const QModelIndex& parent, int nFirst, int nLast);
    // The text's width as the sum of its characters' advances, each measured once: close to
    // the laid-out width, at a fraction of the cost of laying the text out.
    int TextWidth(const QString& text);

    int m_nDragSource = -1;
    int m_nMarkRow = -1;
    bool m_bDragging = false;
    QPoint m_pressPos;
    QPoint m_lastPos;
    QTimer m_scrollTimer;
    int m_nWidestText = 0;
    QFont m_measuredFont;
    std::array<int, 256> m_latinAdvances{};
    QHash<char16_t, int> m_otherAdvances;
};
