#pragma once

#include <string>
#include <vector>

class CRParam;

// Takes the layer stack's five index texts into their numbers, as the refraction
// dialog's Calculate does: each text is read as a decimal number (its longest valid
// prefix, 0.0 when there is none) and all five numbers are replaced, whatever the coating
// flags say. Returns the messages of the numbers outside 1.0 … 5.0 in the order front
// coating, glass, EVA, cell coating, cell; empty when all are in range. The numbers keep
// their parsed values either way.
std::vector<std::u16string> TakeIndexTexts(CRParam& param);

// The messages of the layer stack's numbers outside 1.0 … 5.0, in the same order.
std::vector<std::u16string> CheckIndexNumbers(const CRParam& param);
