#include "optics/cosine_table.h"

#include <cmath>
#include <numbers>

template <int Pieces, int Degree>
CCosineTable<Pieces, Degree>::CCosineTable(std::function<double(double)> exact) : m_exact(std::move(exact)) {
    constexpr int n = kDegree + 1;
    // Chebyshev nodes on −1 … 1 and the check points: the part's ends and the midpoints
    // (in angle) between neighbouring nodes, where an interpolant strays most.
    std::array<double, n> nodes;
    for (int j = 0; j < n; ++j) nodes[j] = std::cos((2 * j + 1) * std::numbers::pi / (2 * n));
    std::array<double, n + 1> checks;
    checks[0] = 1;
    checks[n] = -1;
    for (int j = 1; j < n; ++j) checks[j] = std::cos(j * std::numbers::pi / n);

    for (int piece = 0; piece < kPieces; ++piece) {
        const auto cosine = [piece](double u) { return (piece + (u + 1) / 2) / kPieces; };
        std::array<double, n> values;
        for (int j = 0; j < n; ++j) values[j] = m_exact(cosine(nodes[j]));
        // Chebyshev coefficients c_m = (2/n) Σ_j f(u_j)·T_m(u_j), c_0 halved, then the sum
        // Σ c_m·T_m in powers of u through T_{m+1} = 2u·T_m − T_{m−1}.
        std::array<double, n> power{}, previous{}, current{}, next{};
        previous[0] = 1;   // T_0
        current[1] = 1;    // T_1
        for (int m = 0; m < n; ++m) {
            double c = 0;
            for (int j = 0; j < n; ++j) c += values[j] * std::cos(m * (2 * j + 1) * std::numbers::pi / (2 * n));
            c *= (m == 0 ? 1.0 : 2.0) / n;
            const auto& t = m == 0 ? previous : current;
            for (int i = 0; i < n; ++i) power[i] += c * t[i];
            if (m == 0) continue;
            next.fill(0);
            for (int i = 0; i + 1 < n; ++i) next[i + 1] = 2 * current[i];
            for (int i = 0; i < n; ++i) next[i] -= previous[i];
            previous = current;
            current = next;
        }
        m_aCoefficients[piece] = power;
        for (double u : checks) {
            const double c = cosine(u);
            if (!(std::fabs(Polynomial(piece, u) - m_exact(c)) <= kTolerance)) m_abExact[piece] = true;
        }
    }
}

template <int Pieces, int Degree>
int CCosineTable<Pieces, Degree>::ExactPieces() const {
    int count = 0;
    for (bool exact : m_abExact) count += exact;
    return count;
}

template class CCosineTable<128, 7>;
template class CCosineTable<16, 11>;
