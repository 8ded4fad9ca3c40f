#pragma once

#include <QString>

// The dancer's frame arithmetic, driven by the 100 ms tick. Picture 0 of a set is the off
// picture, pictures 1 to 4 the dance frames in playing order.
class CDancerAnimation final
{
public:
    static constexpr int kPicturesPerSet = 5;
    static constexpr int kTickMilliseconds = 100;

    // Resource name of picture k of the female (bMale false) or male set.
    static QString PictureName(bool bMale, int k);

    // One tick: the countdown runs down by the tick's length; at 0 or below the frame number
    // moves on and the countdown is reloaded. Runs whether the jukebox is on or off.
    void Step();
    // The picture to show now; while on, a frame number past 4 starts again at 1.
    int PictureToShow(bool bPowerOn);

    int m_nFrame = 1;
    int m_nFrameCountdown = 300;
    int m_nFrameInterval = 300;
};
