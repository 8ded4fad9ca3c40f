#pragma once

#include "app/screenpicture.h"

#include <QPixmap>
#include <QWidget>

// The dancer's picture control: a sunken panel with the picture centred in it. The window
// shows a picture on every tick of its timer; only a picture that differs from the one shown is
// painted, and then at once: the control is opaque (nothing behind it is painted first), and the
// panel with the picture shown is composed once, in the screen's pixel format, and kept for the
// paints that follow (an exposure, the picture shown again). Only that one panel is kept: the
// dancers' pictures take turns every few ticks, and a panel for each would hold memory for
// the whole run to save a composition that costs less than the copy.
class CDancerPicture final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDancerPicture)

public:
    explicit CDancerPicture(QWidget* parent = nullptr);

    // Shows a picture (a null picture shows the empty panel), with the pixels for the screen's
    // scale. A picture other than the one shown
    // is painted before this returns; the picture already shown paints nothing, since the
    // screen shows it already. Qt still repaints the control whenever it is exposed.
    void ShowPicture(const CScreenPicture& picture);
    const CScreenPicture& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Compose(const CScreenPicture& picture);

    CScreenPicture m_picture;
    // The composed panel of the picture with that cache key, at the control's present ratio
    // and colours; m_bPanelValid is false until it is composed again.
    QPixmap m_panel;
    qint64 m_nPanelKey = 0;
    bool m_bPanelValid = false;
};
