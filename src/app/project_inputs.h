#pragma once

#include <string>

class CAParam;
class CRParam;
class CYParam;

// What a user can type or choose in the windows, as the windows show it: the main
// window's site, date, horizon and project name, the layer stack's texts and switches,
// and the yield window's panel field, rows, sunshine, configuration, system and scale.
// Two projects with the same inputs differ at most in what the program computes or
// derives by itself (sunrise and sunset, the yield result and its texts, the row
// separation, the groups' azimuths and panel counts, the numbers parsed from texts, the
// radian forms), so that "Save changes?" is asked exactly when the inputs differ.
std::u16string ProjectInputs(const CAParam& site, const CRParam& refraction, const CYParam& yield);
