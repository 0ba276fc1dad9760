#pragma once

#include <QRectF>

#include <optional>
#include <string>

// One input of the form as the form view placed it: its form id, its rectangle in scene pixels
// when it sits in the scene, and whether it can be switched on (a check box).
struct PlacedField {
    std::string id;
    std::optional<QRectF> scene_rect;
    bool checkable = false;
    Qt::Alignment alignment = Qt::AlignLeft; // of a text input
};
