/*
 * Answers whether the network is reachable from a chain of sources, each asked only when the one
 * before gives no answer. The chain is the TOVENKA_ONLINE override, then Qt's network-information
 * reachability, then the kernel's routing table, and last whether any non-loopback interface is up
 * and running. The int helpers use -1 for no answer, 1 for online and 0 for offline.
 */
#include "app/window/connectivity.h"

#include <QFile>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QTextStream>

namespace tovenka {
namespace {

// A default route (destination 0.0.0.0) on an interface other than loopback, from the
// kernel's routing table where it can be read.
int DefaultRouteFromKernel() {
    QFile routes(QStringLiteral("/proc/net/route"));
    // Where the routing table cannot be opened, -1 passes the question on to the interface check.
    if (!routes.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    QTextStream in(&routes);
    // The first line holds column names, not a route.
    in.readLine();  // header
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        // Columns are tab-separated, with the interface first and the destination second; more
        // than two fields are required before either is read.
        if (fields.size() > 2 && fields[1] == QLatin1String("00000000") && fields[0] != QLatin1String("lo")) return 1;
    }
    // A readable table without a default route counts as offline, and the interface check is then
    // not asked.
    return 0;
}

bool AnyInterfaceUp() {
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

}  // namespace

int OnlineOverrideFromEnvironment() {
    // Any value other than exactly "1" or "0", an empty one included, gives no override.
    const QByteArray value = qgetenv("TOVENKA_ONLINE");
    if (value == "1") return 1;
    if (value == "0") return 0;
    return -1;
}

bool ProbeOnline() {
    if (const int forced = OnlineOverrideFromEnvironment(); forced >= 0) return forced == 1;
    // Being static, the backend is loaded and tested once per process, and every later probe
    // reuses that answer.
    static const bool haveBackend = QNetworkInformation::loadDefaultBackend() &&
                                    QNetworkInformation::instance()->supports(QNetworkInformation::Feature::Reachability);
    if (haveBackend) {
        const auto reachability = QNetworkInformation::instance()->reachability();
        // Unknown reachability falls through to the routing table rather than counting as offline.
        if (reachability != QNetworkInformation::Reachability::Unknown)
            return reachability == QNetworkInformation::Reachability::Online;
    }
    if (const int route = DefaultRouteFromKernel(); route >= 0) return route == 1;
    return AnyInterfaceUp();
}

}  // namespace tovenka
