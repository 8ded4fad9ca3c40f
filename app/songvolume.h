#pragma once

class CSettingsStore;

// The songs' volume, 0 (silent) to 1 (full): the jukebox's own setting, kept apart from the
// settings the jukebox window has always kept ("Player/Volume", never in "Save" or "Window").
// Full when missing or unreadable, so a jukebox that never had a volume sounds as it always did.
double ReadSongVolume(const CSettingsStore& settings);
// Writes at once (a crash keeps it); the volume is clamped first.
bool WriteSongVolume(CSettingsStore& settings, double dVolume);
// Clamped to 0..1; what is no number is full volume.
double ClampSongVolume(double dVolume);
