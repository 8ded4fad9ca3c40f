#pragma once

#include "app/screenpicture.h"

#include <QLabel>

// A picture control: a label showing a picture with the pixels for its screen's scale, chosen
// again when the window moves to a screen of another scale. The picture fills the inside of the
// control's frame (the windows give the control the picture's size and the frame's), and both
// lie on whole device pixels at any scale: the frame shows whole and as wide on every side, and
// no line of the window shows between the frame and the picture.
class CPictureLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPictureLabel)

public:
    explicit CPictureLabel(QWidget* parent = nullptr);

    // A null picture leaves the label empty.
    void SetPicture(const CScreenPicture& picture);
    const CScreenPicture& Picture() const { return m_picture; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowForRatio();
    // Copies the picture onto those device pixels, reduced to them where they are not its size
    // at the screen's scale.
    void PaintPicture(QPainter& painter, const QRect& device);

    CScreenPicture m_picture;
    qreal m_fShownRatio = 0;
};
