// Names GoogleTest shows for the rows of the parser's case tables.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace doc_test {

// Uses the row's `name` field as the test name.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

}  // namespace doc_test
