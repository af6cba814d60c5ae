#pragma once

// Constant tables of the solar position algorithm. Each earth table is sized for
// its longest sub-table; rows past a sub-table's count are zero. A row of an earth
// table is the triple (A, B, C) of the term A·cos(B + C·jme).
namespace spa_terms {

inline constexpr int kLSubTables = 6;
inline constexpr int kBSubTables = 2;
inline constexpr int kRSubTables = 5;
inline constexpr int kNutationRows = 63;

extern const int kLCount[kLSubTables];
extern const double kLTerms[kLSubTables][64][3];
extern const int kBCount[kBSubTables];
extern const double kBTerms[kBSubTables][5][3];
extern const int kRCount[kRSubTables];
extern const double kRTerms[kRSubTables][40][3];

// Multipliers of x0..x4 in the argument of each nutation term.
extern const int kNutationMultipliers[kNutationRows][5];
// Coefficients (a, b, c, d) of each nutation term: Δψ += (a + b·jce)·sin, Δε += (c + d·jce)·cos.
extern const double kNutationCoefficients[kNutationRows][4];

}  // namespace spa_terms
