#include "ui/editor/droprule.h"

std::optional<int> DroppedRowPosition(int nSource, int nTarget, int nRows)
{
    if (nSource < 0 || nTarget < 0 || nSource >= nRows || nTarget >= nRows)
        return std::nullopt;
    if (nTarget == nSource || nTarget == nSource + 1)
        return std::nullopt;
    // Removing the source first shifts every row below it up by one.
    return nSource < nTarget ? nTarget - 1 : nTarget;
}
