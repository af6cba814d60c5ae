/*
 * Turns each drawing call into an item in a list that tests can search afterwards. Make captures
 * the selected pen, brush and font, the call adds its geometry or text, and the item is appended,
 * so the list is in drawing order.
 */
#include "recording_canvas.h"

RecordingCanvas::Item RecordingCanvas::Make(Kind kind) const {
    // The values follow the order of Item's members, so a member added or moved there has to be
    // matched here.
    Item item{kind, {}, {}, {}, TextAlign::kLeft, true, true, m_pen, m_brush, m_font};
    return item;
}

void RecordingCanvas::LineTo(Point p) {
    Item item = Make(Kind::kLine);
    // The line starts where the last move or line ended, and its own end becomes the next start.
    item.points = {m_position, p};
    m_items.push_back(item);
    m_position = p;
}

void RecordingCanvas::Polyline(const std::vector<Point>& points) {
    // front() on an empty vector is undefined.
    if (points.empty()) return;
    MoveTo(points.front());
    // Recorded as separate lines: four points give three items, a single point none.
    for (size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
}

void RecordingCanvas::Polygon(const std::vector<Point>& points) {
    Item item = Make(Kind::kPolygon);
    item.points = points;
    m_items.push_back(item);
}

void RecordingCanvas::Rectangle(const Rect& rect) {
    Item item = Make(Kind::kRectangle);
    item.rect = rect;
    m_items.push_back(item);
}

void RecordingCanvas::Ellipse(const Rect& rect, bool filled) {
    Item item = Make(Kind::kEllipse);
    item.rect = rect;
    item.filled = filled;
    m_items.push_back(item);
}

void RecordingCanvas::FillRect(const Rect& rect, const BrushDesc& brush) {
    Item item = Make(Kind::kFillRect);
    item.rect = rect;
    // Replaces the selected brush for this item. Only the address is kept, so the brush must
    // outlive the recording.
    item.brush = &brush;
    m_items.push_back(item);
}

void RecordingCanvas::DrawText(const std::u16string& text, const Rect& rect, TextAlign align, bool clip) {
    Item item = Make(Kind::kText);
    item.text = text;
    item.rect = rect;
    item.align = align;
    item.clip = clip;
    m_items.push_back(item);
}

std::vector<RecordingCanvas::Item> RecordingCanvas::Texts(const std::u16string& text) const {
    std::vector<Item> found;
    for (const Item& item : m_items)
        if (item.kind == Kind::kText && item.text == text) found.push_back(item);
    return found;
}

std::vector<RecordingCanvas::Item> RecordingCanvas::WithPen(Kind kind, const PenDesc* pen) const {
    std::vector<Item> found;
    // Pens are compared by address, so an equal pen stored elsewhere does not match.
    for (const Item& item : m_items)
        if (item.kind == kind && item.pen == pen) found.push_back(item);
    return found;
}
