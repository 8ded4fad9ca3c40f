#pragma once

// Whether a framed control shows its frame line whole in a picture of its window taken at some
// screen scale: looked at across the middle of each side, from the window outside inwards.

#include <QColor>
#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

enum class ESide
{
    Top,
    Left,
    Bottom,
    Right
};

inline const char* SideName(ESide side)
{
    switch (side) {
    case ESide::Top:
        return "top";
    case ESide::Left:
        return "left";
    case ESide::Bottom:
        return "bottom";
    case ESide::Right:
        return "right";
    }
    return "?";
}

// The colours of a window's picture (device pixels, at fRatio) on the line across the middle of
// one side of a control (its rectangle in the window, logical pixels), from nOutside logical
// pixels outside the control to nInside inside it, outside first.
inline std::vector<QRgb> AcrossSide(const QImage& picture, double fRatio, const QRect& control,
                                    ESide side, int nOutside = 3, int nInside = 4)
{
    const QPointF middle = QRectF(control).center() * fRatio;
    const int nSteps = int(std::ceil((nOutside + nInside) * fRatio));
    std::vector<QRgb> colours;
    for (int k = 0; k < nSteps; ++k) {
        QPoint at;
        switch (side) {
        case ESide::Top:
            at = QPoint(int(middle.x()), int(std::floor((control.top() - nOutside) * fRatio)) + k);
            break;
        case ESide::Left:
            at = QPoint(int(std::floor((control.left() - nOutside) * fRatio)) + k, int(middle.y()));
            break;
        case ESide::Bottom:
            at = QPoint(int(middle.x()),
                        int(std::ceil((control.bottom() + 1 + nOutside) * fRatio)) - 1 - k);
            break;
        case ESide::Right:
            at = QPoint(int(std::ceil((control.right() + 1 + nOutside) * fRatio)) - 1 - k,
                        int(middle.y()));
            break;
        }
        colours.push_back(picture.pixel(at) | 0xff000000u);
    }
    return colours;
}

inline std::string ColourName(QRgb colour)
{
    return QColor(colour).name().toStdString();
}

// How many device pixels of the frame's colour follow the window's colour on a line across one
// side, from the outside in; 0 when the line does not begin with the window and then the frame.
inline int FrameLineWidth(const std::vector<QRgb>& across, QRgb window, QRgb frame)
{
    std::size_t k = 0;
    while (k < across.size() && across[k] == window)
        ++k;
    if (k == 0)
        return 0;
    const std::size_t nFirst = k;
    while (k < across.size() && across[k] == frame)
        ++k;
    return int(k - nFirst);
}

// The frame's lines are as wide on every side (top, left, bottom, right), in device pixels: a
// frame one pixel wide at a fractional scale rounds to one width, not to one on some sides and
// another on the others.
inline ::testing::AssertionResult FrameSidesEven(const int (&widths)[4])
{
    for (int k = 1; k < 4; ++k) {
        if (widths[k] != widths[0])
            return ::testing::AssertionFailure()
                   << "device pixels of the frame, top, left, bottom, right: " << widths[0] << " "
                   << widths[1] << " " << widths[2] << " " << widths[3];
    }
    return ::testing::AssertionSuccess();
}

// From the outside in: the window's colour, then the frame's colour for one logical pixel (as
// many device pixels as the ratio, give or take the one a fractional edge rounds away: exactly
// one at scale 1, two at twice the scale), then the control's content, which is neither: no
// side missing, none half drawn with the window showing between the frame and the content.
inline ::testing::AssertionResult FrameLineWhole(const std::vector<QRgb>& across, QRgb window,
                                                 QRgb frame, double fRatio)
{
    std::string seen;
    for (QRgb colour : across)
        seen += " " + ColourName(colour);
    std::size_t k = 0;
    while (k < across.size() && across[k] == window)
        ++k;
    if (k == 0)
        return ::testing::AssertionFailure() << "the window is not outside:" << seen;
    const std::size_t nFirst = k;
    while (k < across.size() && across[k] == frame)
        ++k;
    const double nLine = double(k - nFirst);
    if (nLine < 1 || std::abs(nLine - fRatio) >= 1)
        return ::testing::AssertionFailure()
               << nLine << " device pixels of the frame's " << ColourName(frame) << " after the "
               << "window's " << ColourName(window) << ":" << seen;
    if (k == across.size() || across[k] == window)
        return ::testing::AssertionFailure()
               << "the window shows between the frame and the content:" << seen;
    return ::testing::AssertionSuccess();
}
