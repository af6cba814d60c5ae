#pragma once

#include <array>
#include <functional>

// A function of the cosine c of the angle of incidence (0 … 1) tabulated once for the many
// evaluations of a run. Each of kPieces equal parts of 0 … 1 holds the polynomial of degree
// kDegree through the function's values at its Chebyshev nodes, checked against the function
// between the nodes and at the part's ends when the table is made; a part that misses
// kTolerance there keeps the function's own computation (near a total reflection inside the
// stack, say).
template <int Pieces, int Degree>
class CCosineTable {
public:
    static constexpr int kPieces = Pieces;
    static constexpr int kDegree = Degree;
    static constexpr double kTolerance = 1e-14;  // absolute; the values are 0 … 1

    explicit CCosineTable(std::function<double(double)> exact);

    // The value at the cosine c, 0 ≤ c ≤ 1.
    double At(double c) const {
        const double x = c * kPieces;
        const int piece = x < kPieces - 1 ? static_cast<int>(x) : kPieces - 1;
        return m_abExact[piece] ? m_exact(c) : Polynomial(piece, 2 * (x - piece) - 1);
    }

    // The parts that keep the function's computation.
    int ExactPieces() const;

private:
    // The polynomial of a part at u, −1 … 1 over the part.
    double Polynomial(int piece, double u) const {
        const auto& a = m_aCoefficients[piece];
        double value = a[kDegree];
        for (int m = kDegree - 1; m >= 0; --m) value = value * u + a[m];
        return value;
    }

    std::function<double(double)> m_exact;
    // Per part, the polynomial's coefficients in u = 2·(c·kPieces − part) − 1, lowest first.
    std::array<std::array<double, kDegree + 1>, kPieces> m_aCoefficients{};
    std::array<bool, kPieces> m_abExact{};
};

extern template class CCosineTable<128, 7>;
extern template class CCosineTable<16, 11>;
