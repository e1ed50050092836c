#pragma once
// Addresses the program opens outside itself.

namespace tovenka {

// The maker's home page, without its trailing slash; the "QuessaのHP" link adds one.
inline constexpr const char* homePageAddress = "https://quessa.jp";

// The help page, relative to the program folder.
inline constexpr const char* helpPagePath = "tovenka_help/tovenka.html";

}  // namespace tovenka
