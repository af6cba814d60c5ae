#include "solar/horizon.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "project/file_reading.h"
#include "project/message_sink.h"
#include "project/project_data.h"
#include "project/text.h"
#include "project/units.h"
#include "solar/horizon_formats.h"

namespace {

constexpr size_t kMaxLineChunk = 255;  // longer lines are read as several lines
constexpr char kSeparators[] = " \t\r\n";

// A number of degrees to the nearest whole degree, limited to 0..limit.
int WholeDegrees(double value, int limit) {
    const double rounded = std::floor(value + 0.5);
    if (!(rounded > 0)) return 0;  // also a value that is not a number
    return rounded > limit ? limit : static_cast<int>(rounded);
}

// Takes the next line of at most 255 characters (the line feed included) from `content` at
// `position`, as the C library's line reading with a 256-byte buffer does; false at the end.
bool TakeLineChunk(const std::string& content, size_t& position, std::string& line) {
    if (position >= content.size()) return false;
    const size_t end = std::min({content.find('\n', position), content.size() - 1, position + kMaxLineChunk - 1});
    line.assign(content, position, end - position + 1);
    position = end + 1;
    return true;
}

// Keeps messages instead of showing them.
class HeldMessages : public IMessageSink {
public:
    void ShowMessage(const std::u16string& text) override { m_texts.push_back(text); }
    std::vector<std::u16string> m_texts;
};

// True for points a horizon file could have given: at least two, azimuths 0 … 360 in
// ascending order, elevations 0 … 90 (a project file may hold anything).
bool UsableProfile(const std::vector<CPointObj>& points) {
    if (points.size() < 2) return false;
    int previous = 0;
    for (const CPointObj& point : points) {
        if (point.m_nX < previous || point.m_nX > 360 || point.m_nY < 0 || point.m_nY > 90) return false;
        previous = point.m_nX;
    }
    return true;
}

const char16_t kTwoPoints[] = u"The horizon file must provide\nat least two points.";
constexpr char kUnordered[] = "The horizon points must be ordered\nby ascending azimuth.";

// Appends the point in whole degrees (azimuth 0 … 360, elevation 0 … 90), as a .hor line
// gives it; false, appending nothing, where it lies at a smaller azimuth than the last one.
bool AppendPoint(std::vector<CPointObj>& points, double azimuth, double elevation) {
    const int x = WholeDegrees(azimuth, 360);
    if (!points.empty() && x < points.back().m_nX) return false;
    points.emplace_back(x, WholeDegrees(elevation, 90));
    return true;
}

}  // namespace

bool CHorizon::ReadFile(const std::u16string& path) {
    if (path.empty()) {
        m_pMessages->ShowMessage(u"No file name given.");
        return false;
    }
    std::u16string reason;
    const std::optional<std::string> content = ReadRegularFile(ToUtf8(path), kMaxHorizonFileBytes, reason);
    if (!content) {
        m_pMessages->ShowMessage(u"Cannot open horizon file\n" + path);
        return false;
    }
    const HorizonFormat format = DetectHorizonFormat(*content, ToUtf8(path));
    return format == HorizonFormat::kOwn ? ReadOwnFormat(*content) : ReadForeignFormat(format, *content);
}

bool CHorizon::ReadOwnFormat(const std::string& content) {
    ClearChartProfile();
    m_pProject->ResetHorizon();

    bool success = true;
    std::vector<CPointObj>& points = m_pParam->m_horizonPoints;
    std::string line;
    size_t position = 0;
    for (int lineNumber = 1; TakeLineChunk(content, position, line); ++lineNumber) {
        // The line ends at a NUL byte as a C string does.
        line.resize(std::strlen(line.c_str()));
        char* rest = line.data();
        const char* first = std::strtok(rest, kSeparators);
        if (!first) continue;
        const char* second = std::strtok(nullptr, kSeparators);
        if (!second) {
            m_pMessages->ShowMessage(FormatText("Error in line %d:\nSingle token only.", lineNumber));
            success = false;
            break;
        }
        if (!AppendPoint(points, ParseLeadingNumber(first), ParseLeadingNumber(second))) {
            m_pMessages->ShowMessage(FormatText("Error in line %d:\n%s", lineNumber, kUnordered));
            success = false;
            break;
        }
    }

    if (points.size() < 2) {
        m_pMessages->ShowMessage(kTwoPoints);
        Clear();
        return false;
    }
    BuildProfile();
    if (!success) Clear();
    return success;
}

bool CHorizon::ReadForeignFormat(HorizonFormat format, const std::string& content) {
    std::u16string error;
    const std::optional<std::vector<HorizonFilePoint>> read = ParseForeignHorizon(format, content, error);
    if (!read) {
        m_pMessages->ShowMessage(error);
        return false;
    }
    // The file's points as it gives them, within 0 … 360° and 0 … 90°; a fault leaves the
    // loaded horizon.
    std::vector<HorizonFilePoint> exact;
    for (const HorizonFilePoint& point : *read) {
        const double azimuth = std::clamp(point.azimuth, 0.0, 360.0);
        if (!exact.empty() && azimuth < exact.back().azimuth) {
            m_pMessages->ShowMessage(FormatText(format == HorizonFormat::kPvgisJson
                                                    ? "Error in entry %d of outputs.horizon_profile:\n%s"
                                                    : "Error in line %d:\n%s",
                                                point.line, kUnordered));
            return false;
        }
        exact.push_back({azimuth, std::clamp(point.elevation, 0.0, 90.0), point.line});
    }
    if (exact.size() < 2) {
        m_pMessages->ShowMessage(kTwoPoints);
        return false;
    }
    ClearChartProfile();
    m_pProject->ResetHorizon();
    // The project file holds whole degrees; the profile keeps the file's precision.
    for (const HorizonFilePoint& point : exact) AppendPoint(m_pParam->m_horizonPoints, point.azimuth, point.elevation);
    BuildExactProfile(exact);
    return true;
}

void CHorizon::BuildExactProfile(const std::vector<HorizonFilePoint>& points) {
    CurveRecord& profile = (*m_pCurves)[CURVE_HORIZON];
    CurveSamples& samples = m_pProject->m_aCurveSamples[CURVE_HORIZON];
    profile.m_bHasData = true;
    profile.m_bVisible = 1;
    // Straight lines between the points around the circle: the last point a turn earlier
    // before the first, the first a turn later after the last.
    std::vector<HorizonFilePoint> ring;
    ring.push_back({points.back().azimuth - 360, points.back().elevation});
    ring.insert(ring.end(), points.begin(), points.end());
    ring.push_back({points.front().azimuth + 360, points.front().elevation});
    for (int j = 0; j < kCurvePoints; ++j) {
        const double azimuth = j / 2.0;
        // The last point at or before the azimuth: of points at one azimuth (a vertical
        // step) the last holds there.
        const size_t k = std::upper_bound(ring.begin(), ring.end(), azimuth,
                                          [](double a, const HorizonFilePoint& p) { return a < p.azimuth; }) -
                         ring.begin() - 1;
        const HorizonFilePoint& a = ring[k];
        const HorizonFilePoint& b = ring[k + 1];
        const double v = a.azimuth == azimuth ? a.elevation
                                               : a.elevation + (azimuth - a.azimuth) * (b.elevation - a.elevation) /
                                                                   (b.azimuth - a.azimuth);
        profile.m_aPoints[j] = {j, ChartHeight(v), v};
        samples.m_aSamples[j].m_dZenithDeg = 90 - v;
    }
    samples.m_bValid = true;
}

void CHorizon::LoadProjectHorizon() {
    CAParam& site = *m_pParam;
    const std::vector<CPointObj> stored = site.m_horizonPoints;
    const std::u16string path = site.m_strHorizonPath;
    const std::u16string file = site.m_strHorizonFile;
    if (!path.empty()) {
        // The file's own messages wait until it is clear that no stored horizon replaces it.
        HeldMessages held;
        IMessageSink* const messages = std::exchange(m_pMessages, &held);
        const bool read = ReadFile(path);
        m_pMessages = messages;
        if (read) return;
        if (!UsableProfile(stored)) {
            for (const std::u16string& text : held.m_texts) m_pMessages->ShowMessage(text);
            Clear();
            return;
        }
        m_pMessages->ShowMessage(u"The horizon file " + path + u" cannot be read; the horizon stored in the project is used.");
    } else if (!UsableProfile(stored)) {
        Clear();
        return;
    }
    ClearChartProfile();
    m_pProject->ResetHorizon();
    site.m_horizonPoints = stored;
    site.m_strHorizonPath = path;
    site.m_strHorizonFile = file;
    BuildProfile();
}

void CHorizon::BuildProfile() {
    const std::vector<CPointObj>& points = m_pParam->m_horizonPoints;
    CurveRecord& profile = (*m_pCurves)[CURVE_HORIZON];
    profile.m_bHasData = true;
    profile.m_bVisible = 1;
    // Start at azimuth 0: from the ground up to the first point, unless it lies at 0.
    size_t next = 1;
    if (points.front().m_nX != 0) {
        AddSegment(0, 0, points.front().m_nX, points.front().m_nY);
        next = 0;
    } else {
        AddSegment(points[0].m_nX, points[0].m_nY, points[1].m_nX, points[1].m_nY);
    }
    for (; next + 1 < points.size(); ++next)
        AddSegment(points[next].m_nX, points[next].m_nY, points[next + 1].m_nX, points[next + 1].m_nY);
    if (points.back().m_nX != 360)
        AddSegment(points.back().m_nX, points.back().m_nY, 360, static_cast<int>(profile.m_aPoints[0].m_dValue));

    CurveSamples& samples = m_pProject->m_aCurveSamples[CURVE_HORIZON];
    profile.m_aPoints[720] = profile.m_aPoints[0];
    profile.m_aPoints[720].m_nX = 720;
    samples.m_aSamples[720].m_dZenithDeg = samples.m_aSamples[0].m_dZenithDeg;
    samples.m_bValid = true;
}

void CHorizon::AddSegment(int fromAzimuth, int fromElevation, int toAzimuth, int toElevation) {
    CurveRecord& profile = (*m_pCurves)[CURVE_HORIZON];
    CurveSamples& samples = m_pProject->m_aCurveSamples[CURVE_HORIZON];
    auto write = [&](int j, double v) {
        profile.m_aPoints[j] = {j, ChartHeight(v), v};
        samples.m_aSamples[j].m_dZenithDeg = 90 - v;
    };
    if (fromAzimuth == toAzimuth) {
        write(2 * fromAzimuth, std::min(90, toElevation));
        return;
    }
    // A straight line in half-degree steps, up to half a degree before the end point.
    const int n = 2 * (toAzimuth - fromAzimuth);
    for (int i = 0; i < n; ++i)
        write(2 * fromAzimuth + i, std::min(90.0, fromElevation + double(i * (toElevation - fromElevation)) / n));
}

void CHorizon::Clear() {
    m_pParam->m_strHorizonFile.clear();
    m_pParam->m_strHorizonPath.clear();
    m_pProject->ResetHorizon();
    ClearChartProfile();
}

void CHorizon::ClearChartProfile() {
    CurveRecord& profile = (*m_pCurves)[CURVE_HORIZON];
    profile.m_aPoints.fill(CurvePoint{});
    profile.m_bHasData = false;
    profile.m_bVisible = 0;
}
