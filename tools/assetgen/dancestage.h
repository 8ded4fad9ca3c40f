#pragma once

#include <QPainter>

// The stage behind the dancers, 160 x 299: a wall, coloured beams, a mirror ball and a lit
// floor, changing with the dance frame (1 to 4). Frame 0 is the stage switched off: only a soft
// white spotlight remains and everything else is dark.
void DrawStage(QPainter& painter, int nFrame);
