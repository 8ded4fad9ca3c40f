/*
 * Keeps one number as text in the settings, with the same clamp on writing and on reading, so a
 * stored value outside the range never reaches a caller.
 */
#include "app/songvolume.h"

#include "app/settingsstore.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace {

const QString kSection = QStringLiteral("Player");
const QString kKey = QStringLiteral("Volume");

} // namespace

double ClampSongVolume(double dVolume)
{
    // NaN is tested first: std::clamp's comparisons are all false for it and would hand it back
    // unchanged.
    return std::isnan(dVolume) ? 1.0 : std::clamp(dVolume, 0.0, 1.0);
}

double ReadSongVolume(const CSettingsStore& settings)
{
    bool bNumber = false;
    const double volume = settings.GetProfileString(kSection, kKey, QString()).toDouble(&bNumber);
    return bNumber ? ClampSongVolume(volume) : 1.0;
}

bool WriteSongVolume(CSettingsStore& settings, double dVolume)
{
    // Shortest text that reads back as the same number: "0.3", not "0.29999999999999999".
    return settings.WriteProfileString(kSection, kKey,
                                       QString::number(ClampSongVolume(dVolume), 'g', 15));
}
