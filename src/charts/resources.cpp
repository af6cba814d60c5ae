#include "charts/resources.h"

#include <cmath>

#include "charts/wnd_par.h"

namespace {

FontDesc Font(const char* face, int points, int dpi) {
    // Points to pixels as the platform rounds them: points × dpi / 72, to the nearest pixel.
    return {face, points, static_cast<int>(std::lround(points * dpi / 72.0))};
}

}  // namespace

void CResources::CreateObjects() {
    if (m_bCreated) return;
    // Font heights follow the vertical resolution; the screen has square pixels.
    const int dpi = ScreenLogicalDpi();
    m_aFont[0] = Font("Arial", 8, dpi);
    m_aFont[1] = Font("Courier New", 10, dpi);
    m_aFont[2] = Font("Arial Bold", 12, dpi);
    m_aFont[3] = Font("Courier New", 8, dpi);

    const Rgb black{0, 0, 0}, grey{128, 128, 128}, lightGrey{200, 200, 200};
    m_aPen[0] = {PenStyle::kSolid, 1, black};
    m_aPen[1] = {PenStyle::kDotted, 1, black};
    m_aPen[2] = {PenStyle::kDotted, 1, grey};
    m_aPen[3] = {PenStyle::kDotted, 1, lightGrey};
    m_aPen[4] = {PenStyle::kSolid, 1, grey};
    m_aPen[5] = {PenStyle::kSolid, 1, {96, 96, 96}};
    m_aPen[6] = {PenStyle::kSolid, 1, lightGrey};
    m_aPen[7] = {PenStyle::kSolid, 1, {0, 255, 0}};
    m_aPen[8] = {PenStyle::kSolid, 1, {255, 0, 0}};
    m_aPen[9] = {PenStyle::kSolid, 1, {255, 0, 255}};
    m_aPen[10] = {PenStyle::kSolid, 1, {0, 170, 255}};
    m_aPen[11] = {PenStyle::kSolid, 1, {170, 127, 255}};
    m_aPen[12] = {PenStyle::kSolid, 1, {255, 127, 0}};
    m_aPen[13] = {PenStyle::kDashed, 1, {0, 255, 0}};  // the physical model's transmission
    m_aPen[14] = {PenStyle::kSolid, 1, {0, 0, 160}};  // a single-axis tracker's rotation
    m_aPen[15] = {PenStyle::kSolid, 1, {160, 82, 45}};  // the rows' shading lines

    m_aBrush[0] = {black};
    m_aBrush[1] = {{172, 172, 172}};
    m_aBrush[2] = {{255, 255, 255}};
    m_aBrush[3] = {{208, 208, 208}};
    m_aBrush[4] = {{0, 170, 255}};
    m_aBrush[5] = {{255, 0, 255}};
    m_bCreated = true;
}
