#pragma once
// Whether the Internet is reachable: the yes or no that enables the web map.

namespace tovenka {

// The environment variable TOVENKA_ONLINE forces the answer ("1" online, "0" offline), for
// tests and for networks the system cannot judge. Otherwise Qt's reachability information is
// asked where a backend exists, and failing that, whether a non-loopback interface carries a
// default route.
bool ProbeOnline();

// The override from TOVENKA_ONLINE: 1, 0, or -1 when unset or unreadable.
int OnlineOverrideFromEnvironment();

}  // namespace tovenka
