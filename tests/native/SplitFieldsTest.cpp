#include "engine/package/SplitFields.h"

#include <gtest/gtest.h>

using vx::SplitFields;
using Fields = std::vector<std::string>;

struct SplitCase {
    const char* label;
    std::string text;
    Fields fields;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.label; }
};

class SplitFieldsTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldsTest, CutsAsSpecified) { EXPECT_EQ(SplitFields(GetParam().text), GetParam().fields); }

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitFieldsTest,
    testing::Values(
        SplitCase{"empty", "", {}},
        SplitCase{"only_separators", "||\r\n|", {}},
        SplitCase{"letter_two_separators_letter_separator", "a||b|", {"a", "b"}},
        SplitCase{"leading_separator", "|a", {"a"}},
        SplitCase{"line_breaks_separate", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        SplitCase{"manifest_line",
                  "VazErevor.exe|C:\\build\\out|2574848|1098155752\r\n",
                  {"VazErevor.exe", "C:\\build\\out", "2574848", "1098155752"}},
        SplitCase{"single_quotes_hide_separator", "'a|b'|c", {"'a|b'", "c"}},
        SplitCase{"double_quotes_inside_field", "x\"a|b\"y|z", {"x\"a|b\"y", "z"}},
        SplitCase{"other_quote_does_not_close", "'a\"|b'|c", {"'a\"|b'", "c"}},
        SplitCase{"unclosed_quote_runs_to_end", "\"a|b\r\nc", {"\"a|b\r\nc"}},
        SplitCase{"double_byte_second_byte_is_bar", "\x81\x7C|b", {"\x81\x7C", "b"}},
        SplitCase{"lead_byte_at_end", "a|\x81", {"a", "\x81"}},
        SplitCase{"empty_dir_moves_fields_up", "name||12|34", {"name", "12", "34"}}),
    [](const auto& info) { return std::string(info.param.label); });
