#pragma once
// Reads the reference tables beside this file: '#' lines are notes, the first other line
// names the columns, every further line is one case.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/date_value.h"

namespace tovenka::reference {

struct Row {
    std::map<std::string, std::string> fields;
    double Number(const std::string& column) const { return std::stod(fields.at(column)); }
    const std::string& Text(const std::string& column) const { return fields.at(column); }
    CivilDate Date(const std::string& column) const { return *ParseShortDate(fields.at(column)); }
};

inline std::vector<Row> ReadTable(const std::string& name) {
    std::ifstream in(std::string(TOVENKA_PRECISE_REFERENCE) + "/" + name);
    std::vector<std::string> columns;
    std::vector<Row> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream split(line);
        for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
        if (columns.empty()) {
            columns = cells;
            continue;
        }
        Row row;
        for (std::size_t i = 0; i < columns.size() && i < cells.size(); ++i) row.fields[columns[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

// Angle between two directions given as azimuth and altitude (degrees), arc-seconds.
inline double Separation(double azimuth1, double altitude1, double azimuth2, double altitude2) {
    const double d = 3.14159265358979323846 / 180.0;
    const double c = std::sin(altitude1 * d) * std::sin(altitude2 * d) +
                     std::cos(altitude1 * d) * std::cos(altitude2 * d) * std::cos((azimuth1 - azimuth2) * d);
    return std::acos(std::min(1.0, c)) / d * 3600.0;
}

}  // namespace tovenka::reference
