/*
 * Takes the printable area to a viewport in whole device pixels, with the smaller side setting the
 * scale so that the square window fits both ways.
 */
#include "charts/page_mapping.h"

#include <algorithm>

PageMapping ComputePageMapping(int hr, int vr) {
    PageMapping mapping;
    mapping.viewportExtent = {hr * 7 / 8, vr * 6 / 7};
    mapping.viewportOrigin = {hr / 8, vr / 7};
    mapping.scale = std::min(double(mapping.viewportExtent.x), double(mapping.viewportExtent.y)) /
                    PageMapping::kWindowExtent;
    return mapping;
}

void ApplyPageMapping(Canvas& canvas, const PageMapping& mapping) {
    canvas.SetIsotropicMapping(PageMapping::kWindowExtent, mapping.viewportExtent, mapping.viewportOrigin);
}
