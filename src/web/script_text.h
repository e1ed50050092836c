#pragma once
// Texts the user wrote (names, dates from the library file) put into a page's script as the
// content of a JavaScript string literal. The escaped text can neither end the literal nor the
// <script> element, whatever it holds.
#include <string>
#include <string_view>

namespace tovenka {

// Escapes the UTF-8 text for use between quotes (' or ") in a script element: quotes,
// backslash, < > & (so "</script>" and "<!--" cannot appear), control characters, DEL and the
// line separators U+2028 / U+2029 become \xXX or \uXXXX escapes; other characters stay as they
// are. Bytes that are not valid UTF-8 become \uFFFD.
std::string EscapeScriptString(std::string_view text);

// Escapes the text for a double-quoted HTML attribute value: & < > " and ' become character
// references.
std::string EscapeHtmlAttribute(std::string_view text);

}  // namespace tovenka
