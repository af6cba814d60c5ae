#pragma once

#include <string>
#include <vector>

#include "charts/canvas.h"

// A canvas that records what is drawn, with the pen, brush and font in force, so that
// tests can assert what was drawn where.
class RecordingCanvas : public Canvas {
public:
    enum class Kind { kLine, kPolygon, kRectangle, kEllipse, kFillRect, kText };

    struct Item {
        Kind kind;
        std::vector<Point> points;  // line: from, to; polygon: corners
        Rect rect;                  // rectangle, ellipse, fill, text box
        std::u16string text;
        TextAlign align = TextAlign::kLeft;
        bool clip = true;
        bool filled = true;
        const PenDesc* pen = nullptr;
        const BrushDesc* brush = nullptr;
        const FontDesc* font = nullptr;
    };

    void SelectPen(const PenDesc* pen) override { m_pen = pen; }
    void SelectBrush(const BrushDesc* brush) override { m_brush = brush; }
    void SelectFont(const FontDesc* font) override { m_font = font; }
    const PenDesc* CurrentPen() const override { return m_pen; }
    const BrushDesc* CurrentBrush() const override { return m_brush; }
    const FontDesc* CurrentFont() const override { return m_font; }

    void MoveTo(Point p) override { m_position = p; }
    void LineTo(Point p) override;
    void Polyline(const std::vector<Point>& points) override;
    void Polygon(const std::vector<Point>& points) override;
    void Rectangle(const Rect& rect) override;
    void Ellipse(const Rect& rect, bool filled) override;
    void FillRect(const Rect& rect, const BrushDesc& brush) override;
    void DrawText(const std::u16string& text, const Rect& rect, TextAlign align, bool clip = true) override;
    void SetClipRect(const std::optional<Rect>& rect) override { m_clip = rect; }
    void SetBackgroundOpaque(bool opaque) override { m_opaque = opaque; }
    void SetIsotropicMapping(int, Point, Point) override {}

    const std::vector<Item>& Items() const { return m_items; }
    // The recorded texts equal to `text`, in drawing order.
    std::vector<Item> Texts(const std::u16string& text) const;
    // The recorded items of a kind drawn with the pen.
    std::vector<Item> WithPen(Kind kind, const PenDesc* pen) const;

private:
    Item Make(Kind kind) const;

    std::vector<Item> m_items;
    Point m_position;
    const PenDesc* m_pen = nullptr;
    const BrushDesc* m_brush = nullptr;
    const FontDesc* m_font = nullptr;
    std::optional<Rect> m_clip;
    bool m_opaque = true;
};
