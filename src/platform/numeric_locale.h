#pragma once

// Qt's application object sets the C library's locale from the environment, so that on a
// desktop with a decimal comma ("de_DE.UTF-8") printf would write 2,51 where every reader
// of the program's numbers expects 2.51. Called right after creating the application
// object: numbers are written and read with a point, and Qt formats numbers and dates in
// the "C" locale too; the program's texts are English.
void UseCNumbers();

// True when the C library and Qt both write numbers with a point.
bool NumbersUseCLocale();
