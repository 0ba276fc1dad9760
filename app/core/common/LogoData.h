#pragma once

#include <QByteArray>
#include <QImage>

// The product logo: a small JPEG (dark-red rounded square with a white "V"), carried inside
// the program as Base64 text so the window header and the report pages never depend on a file.
extern const char* const logo_data;

// The decoded JPEG bytes, and the image (null when it cannot be decoded).
QByteArray logo_jpeg_bytes();
QImage logo_image();
