#pragma once

#include <QHash>
#include <QPixmap>
#include <QWidget>

// The dancer's picture control: a sunken panel with the picture centred in it. The window sets
// a picture and repaints it on every tick of its timer, so a paint must cost no more than one
// copy of ready pixels: the control is opaque (nothing behind it is painted first), and the
// panel with each picture it has shown is composed once, in the screen's pixel format, and
// kept.
class CDancerPicture final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDancerPicture)

public:
    explicit CDancerPicture(QWidget* parent = nullptr);

    // A null pixmap shows the empty panel. Does not repaint by itself.
    void SetPicture(const QPixmap& picture);
    QPixmap Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap Compose(const QPixmap& picture) const;

    QPixmap m_picture;
    // The composed panel for each picture shown, by the picture's cache key.
    QHash<qint64, QPixmap> m_composed;
};
