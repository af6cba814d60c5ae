/*
 * Adapts a borrowed painter to the interface the charts draw on. Colours, clip and mapping live in
 * the painter; the canvas adds what the painter cannot give back in the charts' own terms, the
 * current position and the selected descriptions. A caller can read a selection, change it and
 * select the old one again.
 */
#pragma once

#include <QPainter>

#include "charts/canvas.h"

// The charts' canvas on a QPainter: screen, printer, PDF, SVG and PNG. "Arial" and
// "Courier New" are drawn with their metric-compatible Liberation faces.
class QtCanvas : public Canvas {
public:
    explicit QtCanvas(QPainter& painter);

    void SelectPen(const PenDesc* pen) override;
    void SelectBrush(const BrushDesc* brush) override;
    void SelectFont(const FontDesc* font) override;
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
    void SetClipRect(const std::optional<Rect>& rect) override;
    void SetBackgroundOpaque(bool opaque) override;
    void SetIsotropicMapping(int windowExtent, Point viewportExtent, Point viewportOrigin) override;

    static QFont ToQFont(const FontDesc& font);

private:
    QPainter& m_painter;
    // Where the next LineTo starts, in logical coordinates, before the mapping is applied.
    Point m_position;
    // The selected descriptions are not owned and must live as long as they may be read back; null
    // stands for the default.
    const PenDesc* m_pen = nullptr;
    const BrushDesc* m_brush = nullptr;
    const FontDesc* m_font = nullptr;
};
