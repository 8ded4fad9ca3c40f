#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The skins of the push buttons: glossy jukebox buttons in a chrome ring, one face colour per
// button, the caption and a small symbol on the face.

enum class EButtonState
{
    Up,
    Down,
    Focus,
    Disabled
};

enum class EButtonSymbol
{
    None,
    Power,
    Next,
    List,
    Info,
    Plus,
    Cross,
    Open,
    Disk,
    Tick,
    Question,
    ArrowUp,
    ArrowDown
};

struct CButtonDesign
{
    QString szLabel;
    QColor colourFace; // the face's middle colour; lighter above, darker below
    EButtonSymbol symbol = EButtonSymbol::None;
};

// A button skin of the given size (131 x 40 for the ordinary buttons, 195 x 23 for the slim ones)
// painted on the dialog's dark blue, so the rounded corners blend with the window. nScale 2
// draws it for screens at twice the scale (see NewCanvas).
QImage DrawButtonSkin(const CButtonDesign& design, EButtonState state, QSize size, int nScale = 1);

// The web link: an underlined text on the dialog's background, the same in every state but the
// focus, where it is lit up: pale letters on a brighter band with a gold edge.
QImage DrawWebLinkSkin(QSize size, bool bFocused, int nScale = 1);
