#pragma once

#include <QFont>

// The font the secondary windows' templates are drawn in: "Comic Sans MS" at 8 points, with
// Comic Neue where the original is not installed. Geometry never depends on it (see
// app/dialogunits.h); only the texts do.
inline QFont TemplateFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")});
    font.setPointSize(8);
    return font;
}
