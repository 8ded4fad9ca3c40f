#pragma once

// The product's name, as the windows show it: the jukebox window's title while no song is
// named in it, the splash's title where the desktop lists its windows, and the name the
// desktop's media controls show.
inline constexpr char kJukeboxTitle[] = "The Tavoro Jukebox";
