#pragma once

#include <sstream>
#include <string>

/// Pieces of readable, stable names for parametrised test cases (letters, digits and '_'):
/// a number as it reads, with "p" for the point and "m" for minus: 0.25 → "0p25", -90 → "m90".
inline std::string nameOf(double value)
{
    std::ostringstream out;
    out << value;
    std::string name;
    for (char c : out.str()) {
        if (c == '.') {
            name += 'p';
        } else if (c == '-') {
            name += 'm';
        } else if (c == '+') {
            continue;
        } else {
            name += c;
        }
    }
    return name;
}
