#pragma once

#include "charts/canvas.h"

// The one set of fonts, pens and brushes of all charts and the About text.
class CResources {
public:
    virtual ~CResources() = default;

    // Creates the objects once, with font heights for the screen's resolution.
    void CreateObjects();

    FontDesc m_aFont[4];
    PenDesc m_aPen[16];
    BrushDesc m_aBrush[6];
    bool m_bCreated = false;
};
