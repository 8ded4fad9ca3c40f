#pragma once

#include <QImage>

// The dancer pictures, 160 x 299: frame 0 is the dancer standing on a darkened stage (the "off"
// picture), frames 1 to 4 are the dance under the disco lights. The female dancer wears a dress
// and long hair; the male dancer a shirt, flared trousers and short hair.
// nScale 2 draws it for screens at twice the scale (see NewCanvas).
QImage DrawDancer(bool bMale, int nFrame, int nScale = 1);
