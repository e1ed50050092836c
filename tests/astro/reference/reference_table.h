#pragma once
// Reads the reference tables beside this file: '#' lines are notes, the first other line
// names the columns, every further line is one case.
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

}  // namespace tovenka::reference
