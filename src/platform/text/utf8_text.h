#pragma once

// Text is UTF-8 in std::string everywhere above the gates. The few rules that count characters
// (a tab's label, the address encoding, the settings' numbers) count Unicode code points, through
// these helpers. Bytes that are not valid UTF-8 read as U+FFFD, one for each maximal ill-formed
// part, as the Unicode standard recommends; the program's readers of files and messages decode so.

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// The code points of the text, invalid parts as U+FFFD.
std::u32string codePoints(std::string_view utf8);
// The code points written as UTF-8; surrogates and values above U+10FFFF as U+FFFD.
std::string utf8Of(std::u32string_view codePoints);
void appendUtf8(std::string& out, char32_t codePoint);
// The text as valid UTF-8: unchanged when it is, else with its invalid parts as U+FFFD.
std::string validUtf8(std::string_view bytes);
bool isValidUtf8(std::string_view bytes);
std::size_t codePointCount(std::string_view utf8);
// At most the first count code points of the text.
std::string firstCodePoints(std::string_view utf8, std::size_t count);

} // namespace text
