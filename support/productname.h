#pragma once

#include <string_view>

// The product's name, as the windows show it: the jukebox window's title while no song is
// named in it, the splash's title where the desktop lists its windows, and the name the
// desktop's media controls show.
inline constexpr char kJukeboxTitle[] = "The Tavoro Jukebox";
// What follows a song's name in the jukebox window's title.
inline constexpr char kSongCaptionSuffix[] = " - The Tavoro Jukebox";
static_assert(std::string_view(kSongCaptionSuffix).substr(0, 3) == " - " &&
                  std::string_view(kSongCaptionSuffix).substr(3) == kJukeboxTitle,
              "the caption's suffix is the product's name");
