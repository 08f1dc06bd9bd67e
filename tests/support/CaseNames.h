#pragma once

// Names for the cases of parameterised tests, made from how a case prints (its PrintTo): a case is
// read by what it is in the test list, in ctest and in a failure, never as "/3" or a byte dump.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testsupport {

// "60 fps, 600 frames" -> "60Fps600Frames": letters and digits only, each word capitalised.
inline std::string caseName(const std::string& printed) {
    std::string name;
    bool newWord = true;
    for (const char c : printed) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += newWord ? char(std::toupper(static_cast<unsigned char>(c))) : c;
            newWord = false;
        } else {
            newWord = true;
            if (c == '-' && (name.empty() || std::isdigit(static_cast<unsigned char>(name.back())) == 0))
                name += "Minus";
            else if (c == '.')
                name += "_";
        }
    }
    return name.empty() ? "Empty" : name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P.
struct NameFromPrint {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return caseName(::testing::PrintToString(info.param));
    }
};

}  // namespace testsupport
