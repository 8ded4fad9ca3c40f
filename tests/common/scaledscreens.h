#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <vector>

// The screens at other device pixel ratios that the tests' main gives the offscreen platform,
// far to the right of the primary screen (ratio 1), so that no test that places a window by
// the primary screen's size lands on one of them. Sizes are in device pixels.
struct CScaledScreen
{
    const char* szName;
    double fRatio;
    int nX;
};
inline constexpr CScaledScreen kScaledScreens[] = {
    {"ratio-1.25", 1.25, 100000},
    {"ratio-1.5", 1.5, 110000},
    {"ratio-1.75", 1.75, 120000},
    {"ratio-2", 2.0, 130000},
};
inline constexpr int kScaledScreenWidth = 4000;
inline constexpr int kScaledScreenHeight = 3000;

// Every ratio a test can show a window at: the primary screen's 1, then the scaled screens'.
inline std::vector<double> EveryRatio()
{
    std::vector<double> ratios{1.0};
    for (const CScaledScreen& screen : kScaledScreens)
        ratios.push_back(screen.fRatio);
    return ratios;
}

// The screen at that ratio (1 is the primary one), or null when the platform has none.
inline QScreen* ScreenAtRatio(double fRatio)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (std::abs(screen->devicePixelRatio() - fRatio) < 0.001)
            return screen;
    }
    return nullptr;
}

// Shows a top-level widget near the top-left corner of the screen at that ratio and waits until
// it is exposed there. Returns false when there is no such screen or the widget does not show.
inline bool ShowAtRatio(QWidget& widget, double fRatio)
{
    QScreen* screen = ScreenAtRatio(fRatio);
    if (!screen)
        return false;
    widget.setScreen(screen);
    widget.move(screen->geometry().topLeft() + QPoint(40, 40));
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        return false;
    return widget.screen() == screen && std::abs(widget.devicePixelRatioF() - fRatio) < 0.001;
}
