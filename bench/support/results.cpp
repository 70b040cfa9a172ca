// Summaries, targets and the rows of the results table.
#include "results.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace zarvelle::bench {

// Turns raw samples into rows of text: summarize reduces them to a count, median and extremes, a
// Target judges that summary, and ResultTable::add formats both into cells. The samples are taken
// by value because sorting reorders them. An empty set travels through as n = 0 and ends up as n/a
// rather than as zeros that look measured. The cells pushed by add must keep the order of
// columnHeads.
Summary summarize(std::vector<double> samples)
{
    Summary s;
    s.n = samples.size();
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    const size_t mid = samples.size() / 2;
    // An even count has no middle element: 1, 2, 4, 9 give mid = 2 and (2 + 4) / 2 = 3.
    s.median = samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
    s.min = samples.front();
    s.max = samples.back();
    return s;
}

std::string formatValue(double value, const std::string& unit)
{
    char buf[64];
    // The magnitude picks the precision, so -12.5 ms prints as -12.50 ms, just as its positive
    // twin would.
    const double a = std::fabs(value);
    int decimals = 1;
    if (unit == "%")
        decimals = a < 1 ? 3 : 2;
    else if (unit == "ms")
        decimals = a >= 1000 ? 1 : a >= 10 ? 2 : 3;
    std::snprintf(buf, sizeof buf, "%.*f %s", decimals, value, unit.c_str());
    return buf;
}

std::string Target::text(const std::string& unit) const
{
    char buf[64];
    switch (m_kind) {
    case Kind::None:
        return "-";
    case Kind::WithinPercent:
        std::snprintf(buf, sizeof buf, "within %g %%", m_a);
        return buf;
    case Kind::Below:
        return "< " + formatValue(m_a, unit);
    case Kind::Between:
        return formatValue(m_a, unit) + " .. " + formatValue(m_b, unit);
    }
    return "-";
}

std::optional<bool> Target::met(const Summary& s, std::optional<double> nominal) const
{
    // Without samples the median is a default 0, which would meet a below() target, so there is no
    // verdict.
    if (s.n == 0)
        return std::nullopt;
    switch (m_kind) {
    case Kind::None:
        return std::nullopt;
    case Kind::WithinPercent:
        if (!nominal)
            return std::nullopt;
        // Nominal 16 and median 16.4 deviate by 2.5 percent: met at 3, missed at 2.
        return std::fabs(s.median / *nominal - 1.0) * 100.0 <= m_a;
    case Kind::Below:
        return s.median < m_a;
    case Kind::Between:
        // Judges the extremes, not the median, so a single sample outside the inclusive limits
        // fails the target.
        return s.min >= m_a && s.max <= m_b;
    }
    return std::nullopt;
}

const std::vector<std::string>& columnHeads()
{
    static const std::vector<std::string> heads{"where", "stage",  "nominal", "n",      "median", "min",
                                                "max",   "ratio",  "target",  "met?",   "how"};
    return heads;
}

void ResultTable::add(const std::string& where, const std::string& stage, const std::string& unit,
                      std::optional<double> nominal, const std::vector<double>& samples, const Target& target,
                      const std::string& nominalText, const std::string& note)
{
    const Summary s = summarize(samples);
    std::vector<std::string> cells;
    cells.push_back(where);
    cells.push_back(stage);
    // nominalText replaces only what is shown; the ratio and the verdict still use nominal.
    cells.push_back(!nominalText.empty() ? nominalText : nominal ? formatValue(*nominal, unit) : "-");
    cells.push_back(std::to_string(s.n));
    if (s.n == 0) {
        // Fills median, min, max and ratio, so that the later cells stay under their heads.
        cells.insert(cells.end(), {"n/a", "n/a", "n/a", "-"});
    } else {
        cells.push_back(formatValue(s.median, unit));
        cells.push_back(formatValue(s.min, unit));
        cells.push_back(formatValue(s.max, unit));
        char ratio[32] = "-";
        if (nominal && *nominal != 0)
            std::snprintf(ratio, sizeof ratio, "%.4f", s.median / *nominal);
        cells.push_back(ratio);
    }
    cells.push_back(target.text(unit));
    const std::optional<bool> met = target.met(s, nominal);
    // A missing verdict reads n/a without samples and a dash otherwise.
    cells.push_back(!met ? (s.n == 0 ? "n/a" : "-") : *met ? "yes" : "NO");
    cells.push_back(note.empty() ? "-" : note);
    m_rows.push_back(std::move(cells));
}

void ResultTable::write(const std::string& path) const
{
    // Truncating makes each call write the whole table so far; the column heads are not included.
    std::ofstream out(path, std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path);
    for (const auto& row : m_rows) {
        for (size_t i = 0; i < row.size(); ++i)
            out << (i ? "\t" : "") << row[i];
        out << '\n';
    }
}

} // namespace zarvelle::bench
