/*
 * Puts the C library and Qt on the same number format, and checks both by their decimal point.
 */
#include "platform/numeric_locale.h"

#include <clocale>
#include <cstring>

#include <QLocale>

void UseCNumbers() {
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

bool NumbersUseCLocale() {
    return std::strcmp(std::localeconv()->decimal_point, ".") == 0 && QLocale().decimalPoint() == QLatin1Char('.');
}
