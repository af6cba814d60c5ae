/*
 * Carries out the charts' canvas calls on a QPainter. The Select methods turn a description into
 * painter state and keep its pointer for the Current getters; the drawing methods then rely on
 * that state, and those that change it for one call put it back. The painter is borrowed: it must
 * be active before the canvas is built, because the constructor already sets its state, and it
 * must outlive the canvas.
 */
#include "platform/qt_canvas.h"

#include <QPolygon>

namespace {

QColor ToQColor(const Rgb& rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

// GDI rectangles exclude their right and bottom edges.
QRect ToInnerQRect(const Rect& rect) { return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)); }

QPolygon ToQPolygon(const std::vector<Point>& points) {
    QPolygon polygon;
    for (const Point& p : points) polygon << QPoint(p.x, p.y);
    return polygon;
}

}  // namespace

QtCanvas::QtCanvas(QPainter& painter) : m_painter(painter) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_painter.setBackground(Qt::white);
    m_painter.setBackgroundMode(Qt::OpaqueMode);
    // Selecting null sets the defaults (black solid pen, white brush, sans font), so painter and
    // stored pointers agree from the start.
    SelectPen(nullptr);
    SelectBrush(nullptr);
    SelectFont(nullptr);
}

void QtCanvas::SelectPen(const PenDesc* pen) {
    m_pen = pen;
    if (!pen) {
        m_painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        return;
    }
    const Qt::PenStyle style = pen->style == PenStyle::kDotted   ? Qt::DotLine
                               : pen->style == PenStyle::kDashed ? Qt::DashLine
                                                                 : Qt::SolidLine;
    QPen qpen(ToQColor(pen->colour), pen->width, style);
    // Qt's default square cap would extend lines and dashes beyond their ends by half the pen
    // width.
    qpen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(qpen);
}

void QtCanvas::SelectBrush(const BrushDesc* brush) {
    m_brush = brush;
    m_painter.setBrush(brush ? ToQColor(brush->colour) : QColor(Qt::white));
}

void QtCanvas::SelectFont(const FontDesc* font) {
    m_font = font;
    m_painter.setFont(font ? ToQFont(*font) : QFont("Liberation Sans"));
}

QFont QtCanvas::ToQFont(const FontDesc& font) {
    // The exact face name decides: a face other than "Courier New" is drawn in Liberation Sans,
    // and only "Arial Bold" is bold.
    const bool mono = font.face == "Courier New";
    QFont qfont(mono ? "Liberation Mono" : "Liberation Sans");
    // Qt requires a pixel size above zero, so a height of 0 or less becomes 1.
    qfont.setPixelSize(std::max(1, font.pixelHeight));
    qfont.setBold(font.face == "Arial Bold");
    return qfont;
}

void QtCanvas::LineTo(Point p) {
    // A dotted line's gaps are left as they are, as the original pens do.
    const Qt::BGMode mode = m_painter.backgroundMode();
    m_painter.setBackgroundMode(Qt::TransparentMode);
    m_painter.drawLine(m_position.x, m_position.y, p.x, p.y);
    m_painter.setBackgroundMode(mode);
    // The end is the next line's start, which is how Polyline chains its segments.
    m_position = p;
}

void QtCanvas::Polyline(const std::vector<Point>& points) {
    if (points.empty()) return;
    MoveTo(points.front());
    // Each segment is drawn as a line of its own, so a dash pattern starts anew at each point. A
    // single point only moves the position.
    for (size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
}

void QtCanvas::Polygon(const std::vector<Point>& points) { m_painter.drawPolygon(ToQPolygon(points)); }

void QtCanvas::Rectangle(const Rect& rect) { m_painter.drawRect(ToInnerQRect(rect)); }

void QtCanvas::Ellipse(const Rect& rect, bool filled) {
    const QBrush brush = m_painter.brush();
    if (!filled) m_painter.setBrush(Qt::NoBrush);
    m_painter.drawEllipse(ToInnerQRect(rect));
    // Puts the selected brush back, so that an unfilled ellipse does not affect later shapes.
    m_painter.setBrush(brush);
}

void QtCanvas::FillRect(const Rect& rect, const BrushDesc& brush) {
    m_painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(brush.colour));
}

void QtCanvas::DrawText(const std::u16string& text, const Rect& rect, TextAlign align, bool clip) {
    QString qtext = QString::fromStdU16String(text);
    qtext.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int horizontal = align == TextAlign::kLeft ? Qt::AlignLeft : align == TextAlign::kCenter ? Qt::AlignHCenter
                                                                                                  : Qt::AlignRight;
    const QRect qrect(rect.left, rect.top, rect.Width(), rect.Height());
    m_painter.save();
    m_painter.setPen(Qt::black);
    // With a clip already in force, the text is confined to the area common to both; restore()
    // brings the earlier clip back.
    if (clip) m_painter.setClipRect(qrect, m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // TextDontClip leaves all cutting to the clip rectangle, so with clip false long text runs
    // past its rectangle.
    m_painter.drawText(qrect, horizontal | Qt::AlignTop | Qt::TextDontClip, qtext);
    m_painter.restore();
}

void QtCanvas::SetClipRect(const std::optional<Rect>& rect) {
    if (rect)
        m_painter.setClipRect(QRect(rect->left, rect->top, rect->Width(), rect->Height()));
    else
        m_painter.setClipping(false);
}

void QtCanvas::SetBackgroundOpaque(bool opaque) {
    m_painter.setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
}

void QtCanvas::SetIsotropicMapping(int windowExtent, Point viewportExtent, Point viewportOrigin) {
    // The smaller side decides, which keeps circles round: an extent of 1000 on a viewport of 800
    // x 600 gives 0.6. The extent must not be 0.
    const double scale = std::min(double(viewportExtent.x), double(viewportExtent.y)) / windowExtent;
    QTransform transform;
    // Translating before scaling keeps the origin in device units: with origin 50 and scale 0.6,
    // logical 100 lands at 50 + 60 = 110.
    transform.translate(viewportOrigin.x, viewportOrigin.y);
    transform.scale(scale, scale);
    // Replaces the earlier transform, so repeated calls do not add up.
    m_painter.setTransform(transform);
}
