// Escaping user texts for a JavaScript string literal inside a <script> element.
#include <gtest/gtest.h>

#include <string>

#include "base/utf8_text.h"
#include "web/script_text.h"

namespace tovenka {
namespace {

// Reads an escaped literal back the way a JavaScript engine does for the escapes the writer
// uses (\xXX, \uXXXX); any other backslash is a fault of the writer.
std::string Unescape(const std::string& literal) {
    std::string out;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '\\') {
            out += literal[i];
            continue;
        }
        const char kind = literal.at(i + 1);
        const std::size_t digits = kind == 'x' ? 2 : kind == 'u' ? 4 : 0;
        if (digits == 0) ADD_FAILURE() << "unexpected escape \\" << kind;
        AppendUtf8(out, static_cast<char32_t>(std::stoul(literal.substr(i + 2, digits), nullptr, 16)));
        i += 1 + digits;
    }
    return out;
}

// What must never appear raw inside the literal: its quotes, the escape character, anything
// that opens or closes markup, and every line terminator of JavaScript.
void ExpectInert(const std::string& literal) {
    for (const std::string_view bad : {"'", "\"", "<", ">", "&", "\r", "\n", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
        EXPECT_EQ(literal.find(bad), std::string::npos) << "raw " << testing::PrintToString(std::string(bad))
                                                        << " in " << literal;
    }
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\') {
            EXPECT_TRUE(literal[i + 1] == 'x' || literal[i + 1] == 'u') << literal;
        }
    }
}

TEST(EscapeScriptString, HostileNamesStayInertAndReadBack) {
    const std::string names[] = {
        "富士見台",
        "O'Brien's point",
        "a\\',marker:alert(1)//",
        "name\"quoted\"",
        "two\r\nlines\nand\rmore",
        "</script><script>alert(1)</script>",
        "<!-- comment",
        "x &amp; y",
        "sep\xE2\x80\xA8line\xE2\x80\xA9para",
        std::string("nul\0tab\tdel\x7F", 12),
        "emoji \xF0\x9F\x97\xBB",
    };
    for (const std::string& name : names) {
        const std::string escaped = EscapeScriptString(name);
        ExpectInert(escaped);
        EXPECT_EQ(Unescape(escaped), name);
    }
}

TEST(EscapeScriptString, ExactFormsOfTheEscapes) {
    EXPECT_EQ(EscapeScriptString("it's"), "it\\x27s");
    EXPECT_EQ(EscapeScriptString("</script>"), "\\x3C/script\\x3E");
    EXPECT_EQ(EscapeScriptString("a\nb"), "a\\x0Ab");
    EXPECT_EQ(EscapeScriptString("\xE2\x80\xA8"), "\\u2028");
    EXPECT_EQ(EscapeScriptString("本栖湖"), "本栖湖");
}

TEST(EscapeScriptString, InvalidUtf8BecomesReplacementCharacter) {
    // A lone continuation byte, a cut sequence at the end, an overlong '<'.
    EXPECT_EQ(EscapeScriptString("a\x80" "b\xE5\x9C"), "a\\uFFFDb\\uFFFD\\uFFFD");
    EXPECT_EQ(EscapeScriptString("\xC0\xBC"), "\\uFFFD\\uFFFD");
}

TEST(EscapeHtmlAttribute, MarkupCharacters) {
    EXPECT_EQ(EscapeHtmlAttribute("file:///a b/\"x\"&<y>'"), "file:///a b/&quot;x&quot;&amp;&lt;y&gt;&#39;");
}

}  // namespace
}  // namespace tovenka
