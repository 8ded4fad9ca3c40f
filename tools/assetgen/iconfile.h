#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

// One image of an icon file: a picture with transparency and the colour count it is stored
// at (256 colours as 8 bits per pixel, 16 colours as 4 bits per pixel).
struct CIconImage
{
    QImage image;
    int nColours = 256;
};

// An icon file: the 6-byte header, one 16-byte directory entry per image, then each image as a
// bitmap (information header with doubled height, colour table, colour rows, 1-bit mask rows).
QByteArray EncodeIcon(const std::vector<CIconImage>& images);
