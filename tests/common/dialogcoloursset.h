#pragma once

#include "app/dialogcolours.h"

#include <QColor>

// The dialogs' colour scheme as the jukebox sets it at start-up, for as long as this lives.
class CDialogColoursSet final
{
public:
    static inline const QColor kBlue{0, 80, 143};

    CDialogColoursSet() { SetDialogBkColor(kBlue, QColor(255, 255, 255)); }
    ~CDialogColoursSet() { ResetDialogColours(); }
    CDialogColoursSet(const CDialogColoursSet&) = delete;
    CDialogColoursSet& operator=(const CDialogColoursSet&) = delete;
};
