#pragma once

#include <QIcon>
#include <QProxyStyle>

// The desktop's style with the jukebox's own art where Qt would show its own bitmaps: every
// message box shows the jukebox's information, warning or error icon, drawn for each screen
// scale (Qt's are 32-pixel bitmaps, enlarged and blurred at higher scales), at the size of the
// art, 32 pixels, the size Qt's own had at scale 1; and the buttons Qt lays out in its dialogs
// (the message boxes' OK, the file dialogs' Save) carry no icon, as the jukebox's own buttons
// carry none. Everything else is the desktop's style, unchanged. Message boxes Qt opens itself,
// as a file dialog's question before it replaces a file, have this look too.
class CJukeboxStyle final : public QProxyStyle
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CJukeboxStyle)

public:
    // Over the style the application would have without it; baseStyle takes ownership.
    explicit CJukeboxStyle(QStyle* baseStyle = nullptr);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    QIcon m_information;
    QIcon m_warning;
    QIcon m_error;
};

// Makes the jukebox's style the application's, so that every window and message box opened
// afterwards has its look; does nothing when it is already.
void UseJukeboxStyle();
