#pragma once

#include <QColor>

class QWidget;

// The one colour scheme of the application's dialogs. Until SetDialogBkColor is called (a
// fixed step of start-up) dialogs keep the standard look.
void SetDialogBkColor(QColor background, QColor text);
void ResetDialogColours();
bool HasDialogColours();
// Paints the dialog, its buttons and static texts in the scheme; list boxes and edit fields
// keep the system's colours. Does nothing before SetDialogBkColor.
void ApplyDialogColours(QWidget* dialog);
