#pragma once
// The one thing kept between runs: the name of the viewpoint shown when the window closed.
#include <string>

namespace tovenka {

// QSettings, per user: organisation "Tovenka", group "Window", key "prevdata".
std::string ReadLastViewpoint();
// Stores the name out of the viewpoint list's edit text (without its date suffix).
void SaveLastViewpoint(const std::string& listEditText);

}  // namespace tovenka
