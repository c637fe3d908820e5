// The program's other pictures: splash, background tile, reading panel,
// about window, preferences page and the icon.
#pragma once
#include "styles.h"

#include <string>

namespace runeart {

// Writes the PNG pictures into `dir` (data/pictures).
void writePictures(const std::string& dir);

// A stone with straight alpha as a QImage (ARGB32), for composing pictures.
QImage stoneImage(int styleIndex, int width, int height, int rune, bool reversed, double strokeScale = 1.0,
                  int supersample = 4);

// Saves a PNG with mode 0644; throws on failure.
void savePng(const QImage& img, const std::string& path);

} // namespace runeart
