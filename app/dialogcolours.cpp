#include "app/dialogcolours.h"

#include <QPalette>
#include <QWidget>

namespace {
bool s_bSet = false;
QColor s_background;
QColor s_text;
} // namespace

void SetDialogBkColor(QColor background, QColor text)
{
    s_bSet = true;
    s_background = background;
    s_text = text;
}

void ResetDialogColours()
{
    s_bSet = false;
}

bool HasDialogColours()
{
    return s_bSet;
}

void ApplyDialogColours(QWidget* dialog)
{
    if (!s_bSet || !dialog)
        return;
    // Only the window and button roles change: Base and Text, which list boxes and edit fields
    // paint with, keep the system's values.
    QPalette palette = dialog->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, s_background);
        palette.setColor(group, QPalette::Button, s_background);
        palette.setColor(group, QPalette::WindowText, s_text);
        palette.setColor(group, QPalette::ButtonText, s_text);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, s_background);
    palette.setColor(QPalette::Disabled, QPalette::Button, s_background);
    dialog->setPalette(palette);
    dialog->setAutoFillBackground(true);
}
