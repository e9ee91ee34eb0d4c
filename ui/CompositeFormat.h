#pragma once
// Composite format strings as the localised texts use them: "{0}", "{1}" ... stand for the
// arguments counted from 0, "{{" and "}}" for single braces; "{0,5}" / "{0,-5}" pad the argument
// to a width (right / left aligned) and a format part ("{0:N2}") is accepted and leaves the
// argument's text as it is, the arguments arriving here as text. A placeholder whose number is at
// or beyond the number of arguments, or one that is malformed, throws FormatError.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace jex {

class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string CompositeFormat(std::string_view format, const std::vector<std::string>& args);

// The string form of a number as the texts show it: integral values without a fraction ("5"),
// others in their shortest form that reads back the same ("0.1", "1.5E+20").
std::string NumberText(double value);
std::string NumberText(float value);

}  // namespace jex
