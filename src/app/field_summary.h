#pragma once

#include <optional>
#include <string>

#include "yield/panel_field.h"

class CProjectData;

// The field a run rates, in a line for its window and its printed page: photovoltaic panels'
// rated power at standard test conditions, their count and the field's kWp ("Rated power
// (STC) 230 W × 20 = 4.60 kWp"), or the collectors' gross surface; the mount; the ground
// coverage ratio (panel width over row pitch); with a run's energy (kWh), the specific yield
// in kWh/kWp.
std::u16string FieldSummary(const CProjectData& project, Mount mount, std::optional<double> energyKwh = std::nullopt);
