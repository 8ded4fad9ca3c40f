#pragma once

#include "tools/assetgen/quantize.h"

#include <QByteArray>
#include <QImage>

// Device-independent bitmap files as the jukebox's resources store them: a 14-byte file header,
// a 40-byte information header, no compression, rows bottom-up and padded to 4 bytes.

// 8 bits per pixel with a full 256-entry colour table (unused entries black).
QByteArray EncodeBitmap8(const CIndexedImage& image);
// 24 bits per pixel, blue-green-red, no colour table.
QByteArray EncodeBitmap24(const QImage& image);

// The 40-byte information header alone, for a picture of the given size and depth. An icon's
// images use it with the height doubled (colour rows and mask rows).
QByteArray InfoHeader(int nWidth, int nHeight, int nBitsPerPixel, quint32 nImageBytes,
                      int nColoursUsed);
// Bytes of one row of nWidth pixels at the given depth, padded to a multiple of 4.
int RowStride(int nWidth, int nBitsPerPixel);
