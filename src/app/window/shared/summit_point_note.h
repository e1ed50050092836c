#pragma once
// The hint over a day list's caption that names the summit point instead of the skyline.
#include <QString>

namespace tovenka {

inline QString SummitPointNote() {
    return QStringLiteral("この地点は地形データの範囲内にあるため、稜線の代わりに山頂点（標高3750m）で計算しています");
}

}  // namespace tovenka
