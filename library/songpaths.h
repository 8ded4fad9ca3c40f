#pragma once

#include <string>
#include <string_view>

// The text after the path's last separator ("/"); the whole path when it has none, and empty
// when the path ends with a separator.
std::string TitleFromPath(const std::string& path);
// The same text as a view into the path.
std::string_view TitleOfPath(std::string_view path);
// Upper-cases the ASCII letters a to z; every other byte stays as it is.
std::string UpperCaseAscii(std::string text);
// True when "MP3" occurs anywhere in the (already upper-cased) text.
bool ContainsMp3(const std::string& upperText);
// The name the window caption gives a song: the text without its last four characters (the
// ".mp3"). A text shorter than four characters leaves nothing.
std::string CaptionName(const std::string& titleOrPath);
// The window caption for a song: its caption name, then " - The Tavoro Jukebox"
// (kSongCaptionSuffix).
std::string SongCaption(const std::string& titleOrPath);
