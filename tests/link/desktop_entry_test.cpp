// The browser command taken from a desktop entry's Exec value: the quoting rules and the cut
// before the first file or URL field code.
#include <gtest/gtest.h>

#include <ostream>

#include "link/desktop_entry.h"

namespace {

// `expected` is the whole argument list, program first. An empty list stands for an Exec value
// that gives no command, as with "%u web", an unclosed quote or an empty value.
struct ExecCase {
    const char* name;
    const char* exec;  // as written in the file
    QStringList expected;
};

// googletest finds this by the argument's type and prints the row's name in a failure instead of
// the raw struct.
void PrintTo(const ExecCase& c, std::ostream* os) {
    *os << c.name;
}

class ExecCut : public testing::TestWithParam<ExecCase> {};

TEST_P(ExecCut, KeepsTheCommandBeforeTheAddress) {
    // Path, name and icon are filled in because %k, %c and %i expand to them; the rows' expected
    // lists repeat these three values.
    weblink::DesktopEntry entry;
    entry.path = QStringLiteral("/usr/share/applications/web.desktop");
    entry.name = QStringLiteral("Web Browser");
    entry.icon = QStringLiteral("web-icon");
    entry.exec = QString::fromUtf8(GetParam().exec);
    EXPECT_EQ(weblink::CommandBeforeAddress(entry), GetParam().expected);
}

// Backslashes are undone twice, first as escapes of the file's value, then inside the quotes:
// `c\\\\d` becomes `c\\d` and then `c\d`, and `\\"hi\\"` becomes `\"hi\"` and then `"hi"`. The cut
// drops the whole argument that holds the address code, so "--file=%f" leaves just "web".
INSTANTIATE_TEST_SUITE_P(
    Rules, ExecCut,
    testing::Values(
        ExecCase{"unquoted_url", "web --new-window %u --private", {"web", "--new-window"}},
        ExecCase{"quoted_url_list", R"("/opt/My Web/web" "%U")", {"/opt/My Web/web"}},
        ExecCase{"file_code_inside_an_argument", "web --file=%f", {"web"}},
        ExecCase{"file_list_first", "web %F %u", {"web"}},
        ExecCase{"no_field_code", "web --flag", {"web", "--flag"}},
        ExecCase{"percent_sign", "web --zoom=100%% %u", {"web", "--zoom=100%"}},
        ExecCase{"escaped_percent_is_not_a_code", "web 100%%u %u", {"web", "100%u"}},
        ExecCase{"icon", "web %i %u", {"web", "--icon", "web-icon"}},
        ExecCase{"name_and_file",
                 "web --class=%c %k %u",
                 {"web", "--class=Web Browser", "/usr/share/applications/web.desktop"}},
        ExecCase{"deprecated_codes_removed", "web %d --x %m %u", {"web", "--x"}},
        ExecCase{"escaped_quote_in_quotes", R"(web "say \\"hi\\"" %u)", {"web", "say \"hi\""}},
        ExecCase{"dollar_backtick_backslash_in_quotes",
                 R"(web "a\\$b\\`c\\\\d" %u)",
                 {"web", "a$b`c\\d"}},
        ExecCase{"single_quotes_are_plain", "web 'a b' %u", {"web", "'a", "b'"}},
        ExecCase{"value_escapes", R"(web\s--x\t--y %u)", {"web", "--x", "--y"}},
        ExecCase{"empty_quoted_argument", R"(web "" %u)", {"web", ""}},
        ExecCase{"field_code_as_program", "%u web", {}},
        ExecCase{"unclosed_quote", R"(web "--x %u)", {}}, ExecCase{"empty", "", {}}),
    [](const testing::TestParamInfo<ExecCase>& info) { return info.param.name; });

}  // namespace
