#pragma once

#include <QString>
#include <string>
#include <vector>

class QMimeData;

// Paths and titles are kept as the file system's bytes; windows show them as text.
QString PathToText(const std::string& path);
std::string TextToPath(const QString& text);

// True when a drag carries URLs (files from a file manager come as text/uri-list).
bool CarriesUrls(const QMimeData* data);
// The dropped URLs in their order, each as a local path; a URL that is not a local file gives
// an empty path, so it still counts but names nothing. A text/uri-list is decoded to the
// path's own bytes, so a name that is not UTF-8 arrives unchanged.
std::vector<std::string> DroppedPaths(const QMimeData* data);
