/*
 * Puts a rectangle's swapped edges in order, working on a copy.
 */
#include "charts/canvas.h"

#include <utility>

Rect Rect::Normalized() const {
    Rect rect = *this;
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
    return rect;
}
