#include "ui/jukebox/dancer.h"

#include <limits>

QString CDancerAnimation::PictureName(bool bMale, int k)
{
    static const char* const kFemale[kPicturesPerSet] = {"247", "On1", "On2", "On3", "On4"};
    static const char* const kMale[kPicturesPerSet] = {"OffMale", "On2Male", "On3Male", "On4Male",
                                                       "On5Male"};
    if (k < 0 || k >= kPicturesPerSet)
        return QString();
    return QString::fromLatin1(bMale ? kMale[k] : kFemale[k]);
}

void CDancerAnimation::Step()
{
    m_nFrameCountdown -= kTickMilliseconds;
    if (m_nFrameCountdown <= 0) {
        // While off the frame number keeps counting; it stops at the largest integer rather
        // than wrapping into negative numbers after years of running.
        if (m_nFrame < std::numeric_limits<int>::max())
            ++m_nFrame;
        m_nFrameCountdown = m_nFrameInterval;
    }
}

int CDancerAnimation::PictureToShow(bool bPowerOn)
{
    if (!bPowerOn)
        return 0;
    if (m_nFrame > 4)
        m_nFrame = 1;
    // A frame number below 1 cannot arise from the tick; show the first frame for it.
    return m_nFrame < 1 ? 1 : m_nFrame;
}
