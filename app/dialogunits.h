#pragma once

#include <QRect>

// Dialog templates are laid out in dialog units of their font. The geometry is computed from
// the font's base units, not from whatever font is installed, so every window has the same
// pixel size everywhere.
struct CDialogFont
{
    int nBaseX;
    int nBaseY;
};

constexpr CDialogFont kMsSansSerif8{6, 13};
constexpr CDialogFont kComicSansMs8{7, 15};

constexpr int DluToPxX(CDialogFont font, int dlu)
{
    return dlu * font.nBaseX / 4;
}
constexpr int DluToPxY(CDialogFont font, int dlu)
{
    return dlu * font.nBaseY / 8;
}

inline QRect DluRect(CDialogFont font, int x, int y, int width, int height)
{
    return QRect(DluToPxX(font, x), DluToPxY(font, y), DluToPxX(font, width),
                 DluToPxY(font, height));
}
