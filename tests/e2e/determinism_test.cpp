// The committed records (tests/e2e/records/) replayed by this build: each must give the report that
// its replay gave when it was made, field for field. A difference means the game no longer plays
// the same for the same inputs; records/make.sh makes them again when that is meant.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli_support.h"

namespace {

using clitest::CliTest;
using clitest::readFile;

using Fields = std::vector<std::pair<std::string, std::string>>;

// The report's fields in their order: one `"name": value` a line, as the game writes it.
Fields fieldsOf(const std::string& json) {
    Fields fields;
    size_t at = 0;
    while (at < json.size()) {
        size_t end = json.find('\n', at);
        if (end == std::string::npos)
            end = json.size();
        const std::string line = json.substr(at, end - at);
        at = end + 1;
        const size_t open = line.find('"'), close = line.find("\": ");
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::string value = line.substr(close + 3);
        if (!value.empty() && value.back() == ',')
            value.pop_back();
        fields.emplace_back(line.substr(open + 1, close - open - 1), value);
    }
    return fields;
}

const std::string* find(const Fields& fields, const std::string& name) {
    for (const auto& [key, value] : fields)
        if (key == name)
            return &value;
    return nullptr;
}

class DeterminismTest : public CliTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeterminismTest, ARecordReplaysToItsCommittedReport) {
    const std::string stem = std::string(TB_SOURCE_DIR) + "/tests/e2e/records/" + GetParam();
    const Fields expected = fieldsOf(readFile(stem + ".json"));
    ASSERT_GT(expected.size(), 10u) << "no report read from " << stem << ".json";

    const clitest::Result r =
        run({"--replay", stem + ".rec", "--data-dir", path("replayed"), "--report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Fields replayed = fieldsOf(r.out);
    // Fields added to the report since the record was made are not held until it is made again;
    // every field it was made with is.
    for (const auto& [name, value] : expected) {
        const std::string* got = find(replayed, name);
        if (!got)
            ADD_FAILURE() << "the replayed report has no field " << name;
        else
            EXPECT_EQ(*got, value) << "field " << name
                                   << " differs (tests/e2e/records/make.sh makes the "
                                      "records again when the change is meant)";
    }
}

INSTANTIATE_TEST_SUITE_P(Records, DeterminismTest,
                         ::testing::Values("level_death", "tv_pause", "menu_to_level"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
