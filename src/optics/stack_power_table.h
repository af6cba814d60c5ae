#pragma once

#include <array>

#include "optics/stack_power.h"

// The stack's convertible power tabulated on cos θ once for the many steps of a run. Each
// of kPieces equal parts of 0 … 1 holds the polynomial of degree kDegree through the
// stack's values at its Chebyshev nodes, checked against the stack between the nodes and at
// the part's ends when the table is made; a part that misses kTolerance there keeps the
// stack's own computation (near a total reflection inside the stack, say).
class CStackPowerTable {
public:
    static constexpr int kPieces = 128;
    static constexpr int kDegree = 7;
    static constexpr double kTolerance = 1e-14;  // absolute; the power is 0 … 1

    explicit CStackPowerTable(const CStackPower& stack);

    // The convertible power at the cosine c of the angle of incidence, 0 ≤ c ≤ 1.
    double ConvertiblePower(double c) const {
        const double x = c * kPieces;
        const int piece = x < kPieces - 1 ? static_cast<int>(x) : kPieces - 1;
        return m_abExact[piece] ? Exact(c) : Polynomial(piece, 2 * (x - piece) - 1);
    }

    // The parts that keep the stack's computation.
    int ExactPieces() const;

private:
    double Exact(double c) const;
    // The polynomial of a part at u, −1 … 1 over the part.
    double Polynomial(int piece, double u) const {
        const auto& a = m_aCoefficients[piece];
        double value = a[kDegree];
        for (int m = kDegree - 1; m >= 0; --m) value = value * u + a[m];
        return value;
    }

    CStackPower m_stack;
    // Per part, the polynomial's coefficients in u = 2·(c·kPieces − part) − 1, lowest first.
    std::array<std::array<double, kDegree + 1>, kPieces> m_aCoefficients{};
    std::array<bool, kPieces> m_abExact{};
};
