// Counting characters in UTF-8 text: by Unicode code point, invalid bytes as U+FFFD.

#include "platform/text/utf8_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Text, CountsCutsAndMendsByCodePoint) {
    const struct {
        const char* what;
        std::string text;
        std::u32string codePoints;
        // The text as valid UTF-8, and its first two characters.
        std::string valid;
        // The first two code points, re-encoded as valid UTF-8: "Latin-1 byte" yields "ca", while
        // "cut sequence" has only one character, so it yields that one U+FFFD.
        std::string firstTwo;
    } cases[] = {
        {"plain", "abc", U"abc", "abc", "ab"},
        {"empty", "", U"", "", ""},
        {"accented", "été", U"\u00e9t\u00e9", "été", "ét"},
        {"non-Latin", "λόγος", U"\u03bb\u03cc\u03b3\u03bf\u03c2", "λόγος", "λό"},
        {"non-BMP", "a😀b", U"a\U0001F600b", "a😀b", "a😀"},
        {"zero byte", std::string("a\0b", 3), std::u32string(U"a\0b", 3), std::string("a\0b", 3),
         std::string("a\0", 2)},
        {"lone continuation byte", "a\x80z", U"a\ufffdz", "a\xEF\xBF\xBDz", "a\xEF\xBF\xBD"},
        {"Latin-1 byte", "caf\xe9", U"caf\ufffd", "caf\xEF\xBF\xBD", "ca"},
        {"cut sequence, one U+FFFD", "\xF0\x9F\x98", U"\ufffd", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
        {"overlong slash", "\xC0\xAF", U"\ufffd\ufffd", "\xEF\xBF\xBD\xEF\xBF\xBD",
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate", "\xED\xA0\x80", U"\ufffd\ufffd\ufffd",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\ufffd\ufffd\ufffd\ufffd",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"U+FFFD itself is valid", "\xEF\xBF\xBD!", U"\ufffd!", "\xEF\xBF\xBD!", "\xEF\xBF\xBD!"},
    };
    // The cases fix how many U+FFFD invalid bytes become: a cut but well-begun sequence gives one,
    // while an overlong form gives one per byte (two) and a surrogate three.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text::codePoints(c.text), c.codePoints);
        EXPECT_EQ(text::codePointCount(c.text), c.codePoints.size());
        EXPECT_EQ(text::validUtf8(c.text), c.valid);
        // Valid exactly when mending changes nothing; the last case shows an encoded U+FFFD
        // already in the text counts as valid.
        EXPECT_EQ(text::isValidUtf8(c.text), c.valid == c.text);
        // Encoding the expected code points must give the mended text, so decoding then
        // re-encoding always yields valid UTF-8.
        EXPECT_EQ(text::utf8Of(c.codePoints), c.valid);
        EXPECT_EQ(text::firstCodePoints(c.text, 2), c.firstTwo);
    }
}

} // namespace
