#pragma once

#include <string>
#include <vector>

#include "weather/solar_access.h"

// The solar access figures as a table of fixed-width text lines, in per cent: a head line
// naming the source and the months, then a line each for solar access, TOF and TSRF; "–"
// where a month has no figure.
std::vector<std::u16string> SolarAccessTableLines(const SolarAccessResult& result);

// The lines as one text for a window's label, a line each.
std::u16string TableText(const std::vector<std::u16string>& lines);
