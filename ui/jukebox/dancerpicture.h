#pragma once

#include "app/screenpicture.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>

// The dancer's picture control: a sunken panel with the picture centred in it. The window
// shows a picture on every tick of its timer; only a picture that differs from the one shown is
// painted, and then at once, so a paint must cost no more than one copy of ready pixels: the
// control is opaque (nothing behind it is painted first), and the panel with each picture it
// has shown is composed once, in the screen's pixel format, and kept.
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
    QPixmap Compose(const CScreenPicture& picture) const;

    CScreenPicture m_picture;
    // The composed panel for each picture shown, by the picture's cache key, at the control's
    // present ratio.
    QHash<qint64, QPixmap> m_composed;
};
