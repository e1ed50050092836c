/*
 * Registers the grid subcommand. When run, it loads the embedded height grid and prints the grid's
 * size, the count of stored heights, and the highest and lowest stored nodes with their 1-based
 * row and column.
 */
#include "cli/cli_arguments.h"
#include "terrain/height_grid.h"

namespace tovenka::cli {

void AddGridCommand(CLI::App& app, Action& action) {
    auto* cmd = app.add_subcommand("grid", "Facts about the terrain height grid built into the program");
    cmd->callback([&action] {
        action = [] {
            const HeightGrid grid = LoadEmbeddedHeightGrid();
            const auto node = [](std::int32_t height, int row, int column) {
                return nlohmann::ordered_json{{"height", height}, {"row", row}, {"column", column}};
            };
            nlohmann::ordered_json out{{"rows", grid.rows}, {"columns", grid.columns}, {"heights", grid.storedHeights}};
            // Only the stored nodes count: the data may end before the last node.
            int maxRow = 0, maxColumn = 0, minRow = 0, minColumn = 0;
            for (int k = 0; k < grid.storedHeights; ++k) {
                // Node k in row-major order with 1-based indexes: with 4 columns, k = 5 is row 2,
                // column 2.
                const int i = k / grid.columns + 1, j = k % grid.columns + 1;
                // k == 0 short-circuits, so the 0 placeholders are never read as a node. The
                // strict comparisons keep the first node found among equal heights.
                if (k == 0 || grid.height(i, j) > grid.height(maxRow, maxColumn)) maxRow = i, maxColumn = j;
                if (k == 0 || grid.height(i, j) < grid.height(minRow, minColumn)) minRow = i, minColumn = j;
            }
            // With no stored heights, the maximum and minimum are left out of the output.
            if (grid.storedHeights > 0) {
                out["maximum"] = node(grid.height(maxRow, maxColumn), maxRow, maxColumn);
                out["minimum"] = node(grid.height(minRow, minColumn), minRow, minColumn);
            }
            return out;
        };
    });
}

}  // namespace tovenka::cli
