#pragma once

#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

// A picture reduced to a colour table: what 8-bit and 4-bit bitmaps store.
struct CIndexedImage
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<QRgb> palette;   // at most the number of colours asked for
    std::vector<uint8_t> pixels; // row-major, top row first, one index per pixel
};

// Reduces an opaque picture to at most nColours colours. A picture that already has few enough
// colours keeps them exactly; otherwise a median cut refined by a few k-means passes picks the
// table. The result depends only on the pixels, so the generator's output is reproducible.
CIndexedImage QuantizeImage(const QImage& image, int nColours);

// Maps pixels onto a given table (nearest colour); pixels of transparent areas take index 0.
CIndexedImage MapToPalette(const QImage& image, const std::vector<QRgb>& palette);

// The colour table that QuantizeImage would pick, from the opaque pixels of several pictures.
std::vector<QRgb> ChoosePalette(const std::vector<QImage>& images, int nColours);
