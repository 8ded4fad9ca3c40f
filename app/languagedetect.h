#pragma once

#include <QString>

struct CAppState;
class CSettingsStore;

// Reads the user-interface language at start-up into state.m_nLanguage. When the companion
// game is installed (its system-wide settings exist), its "TAVORO_LANGUAGE" text decides and
// anything unusable there gives 1 (U.S. English); otherwise the user's saved "Save"/"Language"
// choice is used, with 1 when there is none.
void ReadGameLanguage(CSettingsStore& store, CAppState& state);

// Makes code the current language and saves it as the user's choice for later starts. Returns
// whether the write succeeded; callers are free to ignore it.
bool SetLanguage(CSettingsStore& store, CAppState& state, int code);

// The code the game's language text names, by exact (case-sensitive) comparison; 1 for any
// text that names none.
int LanguageCodeFromGameText(const QString& text);

// The companion game's settings file, or an empty string when the game is not installed: the
// first "Quorvel/The Tavoro.conf" found in the system configuration folders (XDG_CONFIG_DIRS,
// /etc/xdg when unset). The user's own configuration folder is never searched.
QString GameSettingsFilePath();
