#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Geometry and drawing-object descriptions of the charts, in chart pixels (or page
// logical units under a page mapping).
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Swaps the edges so that left <= right and top <= bottom.
    Rect Normalized() const;
    // left <= x < right and top <= y < bottom.
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    // The two rectangles share an area.
    bool Intersects(const Rect& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

enum class PenStyle { kSolid, kDotted, kDashed };

struct PenDesc {
    PenStyle style = PenStyle::kSolid;
    int width = 1;
    Rgb colour;
};

struct BrushDesc {
    Rgb colour;
};

struct FontDesc {
    std::string face;     // "Arial", "Courier New", "Arial Bold"
    int points = 0;
    int pixelHeight = 0;  // character height in pixels at the screen's resolution
};

enum class TextAlign { kLeft, kCenter, kRight };

// The drawing surface of the charts. Lines use the selected pen; filled shapes are
// filled with the selected brush and outlined with the selected pen; texts use the
// selected font, in black, on a white background in opaque mode. Selecting null
// restores the surface's default: solid black pen of width 1, white brush, default font.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void SelectPen(const PenDesc* pen) = 0;
    virtual void SelectBrush(const BrushDesc* brush) = 0;
    virtual void SelectFont(const FontDesc* font) = 0;
    virtual const PenDesc* CurrentPen() const = 0;
    virtual const BrushDesc* CurrentBrush() const = 0;
    virtual const FontDesc* CurrentFont() const = 0;

    virtual void MoveTo(Point p) = 0;
    virtual void LineTo(Point p) = 0;
    virtual void Polyline(const std::vector<Point>& points) = 0;
    virtual void Polygon(const std::vector<Point>& points) = 0;
    virtual void Rectangle(const Rect& rect) = 0;
    // An ellipse in the rectangle: filled and outlined, or only outlined.
    virtual void Ellipse(const Rect& rect, bool filled) = 0;
    // Fills the rectangle with the brush, without outline.
    virtual void FillRect(const Rect& rect, const BrushDesc& brush) = 0;
    // Text top-aligned in the rectangle; "\r\n" and "\n" break lines. Unless clip is
    // false, nothing is drawn outside the rectangle.
    virtual void DrawText(const std::u16string& text, const Rect& rect, TextAlign align, bool clip = true) = 0;
    // Restricts all drawing to the rectangle; nullopt lifts the restriction.
    virtual void SetClipRect(const std::optional<Rect>& rect) = 0;
    // Opaque: texts are drawn on a white background; transparent: on what is there.
    virtual void SetBackgroundOpaque(bool opaque) = 0;
    // Isotropic page mapping: a window of windowExtent × windowExtent logical units onto
    // the viewport extent at the viewport origin (device pixels), with the same scale in
    // both directions, the smaller of the two.
    virtual void SetIsotropicMapping(int windowExtent, Point viewportExtent, Point viewportOrigin) = 0;
};

// Keeps the pen, brush and font selected on a canvas and restores them when it ends,
// so that a drawing step leaves the canvas as it found it.
class CanvasSelection {
public:
    explicit CanvasSelection(Canvas& canvas)
        : m_canvas(canvas), m_pen(canvas.CurrentPen()), m_brush(canvas.CurrentBrush()), m_font(canvas.CurrentFont()) {}
    ~CanvasSelection() {
        m_canvas.SelectPen(m_pen);
        m_canvas.SelectBrush(m_brush);
        m_canvas.SelectFont(m_font);
    }
    CanvasSelection(const CanvasSelection&) = delete;
    CanvasSelection& operator=(const CanvasSelection&) = delete;

private:
    Canvas& m_canvas;
    const PenDesc* m_pen;
    const BrushDesc* m_brush;
    const FontDesc* m_font;
};
