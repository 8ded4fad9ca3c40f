#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;

// Paths and titles are kept as the file system's bytes; windows show them as text.
QString PathToText(const std::string& path);
std::string TextToPath(const QString& text);
// A name as one line of a list shows it: each line break (CR LF, LF or CR) as "↵", so the name
// keeps one row and shows where it breaks. Only the text shown changes, never the name.
QString OneLineText(const QString& text);

// The path bytes of a local file's URL ("file:///p", "file://localhost/p", "file:/p"), each
// "%XX" the byte itself, so a name that is not UTF-8 comes back unchanged; empty for any other
// URL (another host, no path, a NUL), which names nothing this jukebox can open.
std::string PathOfFileUrl(std::string_view url);
// The file URL of an absolute path: every byte but letters, digits, "-._~" and "/" escaped, so
// the URL is plain ASCII and PathOfFileUrl gives the path back byte for byte.
std::string FileUrlOfPath(const std::string& path);

// True when a drag carries URLs (files from a file manager come as text/uri-list).
bool CarriesUrls(const QMimeData* data);
// The dropped URLs in their order, each as a local path; a URL that is not a local file gives
// an empty path, so it still counts but names nothing. A text/uri-list is decoded to the
// path's own bytes, so a name that is not UTF-8 arrives unchanged.
std::vector<std::string> DroppedPaths(const QMimeData* data);
