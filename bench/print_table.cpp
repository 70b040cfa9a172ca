// Prints the rows that the benchmark programs wrote as one aligned table.
#include "support/results.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Display width, counting each UTF-8 sequence as one column.
size_t width(const std::string& s)
{
    size_t w = 0;
    // Bytes of the form 10xxxxxx only continue a character and are skipped, so a two-byte letter
    // such as é counts once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++w;
    return w;
}

} // namespace

int main(int argc, char* argv[])
{
    using zarvelle::bench::columnHeads;
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i]);
        if (!in) {
            // A missing file is reported and skipped, and the others are still printed.
            std::cerr << "no results in " << argv[i] << "\n";
            continue;
        }
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> cells;
            std::stringstream ss(line);
            std::string cell;
            while (std::getline(ss, cell, '\t'))
                cells.push_back(cell);
            // Gives every row exactly one cell per heading, so the indexing below stays in range:
            // short rows are filled up with "-" and surplus cells dropped.
            cells.resize(columnHeads().size(), "-");
            rows.push_back(std::move(cells));
        }
    }
    // The last column, the note on how a figure is taken, is printed below the table, numbered.
    const size_t cols = columnHeads().size() - 1;
    std::vector<size_t> widths(cols);
    for (size_t c = 0; c < cols; ++c) {
        widths[c] = width(columnHeads()[c]);
        for (const auto& r : rows)
            widths[c] = std::max(widths[c], width(r[c]));
    }
    auto printRow = [&](const std::vector<std::string>& r, const std::string& mark) {
        std::string line;
        for (size_t c = 0; c < cols; ++c) {
            // Counted from 0, columns 2 to 7 are aligned right and the others left.
            const bool right = c >= 2 && c <= 7;
            // The subtraction cannot wrap below zero, because widths holds the maximum over the
            // headings and all rows.
            const std::string pad(widths[c] - width(r[c]), ' ');
            line += right ? pad + r[c] : r[c] + pad;
            line += "  ";
        }
        std::cout << line << mark << "\n";
    };
    std::cout << "\n";
    printRow(columnHeads(), "");
    size_t total = 0;
    for (size_t w : widths)
        total += w + 2;
    std::cout << std::string(total, '-') << "\n";
    // A note shared by several rows is printed once.
    std::vector<std::string> notes;
    for (const auto& r : rows) {
        std::string mark;
        // A "-" means no note. Numbers follow first appearance, so a later row with the same text
        // as note 1 is marked [1] again.
        if (r[cols] != "-") {
            auto it = std::find(notes.begin(), notes.end(), r[cols]);
            if (it == notes.end())
                it = notes.insert(notes.end(), r[cols]);
            mark = "[" + std::to_string(it - notes.begin() + 1) + "]";
        }
        printRow(r, mark);
    }
    if (!notes.empty()) {
        std::cout << "\n";
        for (size_t i = 0; i < notes.size(); ++i)
            std::cout << "[" << i + 1 << "] " << notes[i] << "\n";
    }
    size_t met = 0, missed = 0;
    for (const auto& r : rows) {
        // The last printed column holds the verdict. Rows with anything but "yes" or "NO" there
        // enter neither count.
        met += r[cols - 1] == "yes";
        missed += r[cols - 1] == "NO";
    }
    std::cout << "\ntargets met: " << met << ", not met: " << missed << "\n";
    return 0;
}
