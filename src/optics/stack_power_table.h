#pragma once

#include <cmath>

#include "optics/cosine_table.h"
#include "optics/stack_power.h"

// The stack's convertible power tabulated on cos θ once for the many steps of a run (see
// CCosineTable: 128 parts of degree 7, each checked to 1e-14 against the stack).
class CStackPowerTable {
public:
    static constexpr int kPieces = 128;
    static constexpr int kDegree = 7;
    static constexpr double kTolerance = CCosineTable<kPieces, kDegree>::kTolerance;

    explicit CStackPowerTable(const CStackPower& stack)
        : m_table([stack](double c) { return stack.ConvertiblePower(c, std::sqrt((1 - c) * (1 + c))); }) {}

    // The convertible power at the cosine c of the angle of incidence, 0 ≤ c ≤ 1.
    double ConvertiblePower(double c) const { return m_table.At(c); }

    // The parts that keep the stack's computation.
    int ExactPieces() const { return m_table.ExactPieces(); }

private:
    CCosineTable<kPieces, kDegree> m_table;
};
