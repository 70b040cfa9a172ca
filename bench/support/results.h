// Samples summarised as median, min and max, each beside its nominal value and target, written as table rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zarvelle::bench {

struct Summary {
    size_t n = 0;
    double median = 0;
    double min = 0;
    double max = 0;
};
Summary summarize(std::vector<double> samples);

class Target {
public:
    static Target none() { return Target(Kind::None, 0, 0); }
    // The median within pct percent of the nominal value.
    static Target withinPercent(double pct) { return Target(Kind::WithinPercent, pct, 0); }
    static Target below(double limit) { return Target(Kind::Below, limit, 0); }
    static Target between(double low, double high) { return Target(Kind::Between, low, high); }

    std::string text(const std::string& unit) const;
    // Empty when there is no target or nothing to judge.
    std::optional<bool> met(const Summary& s, std::optional<double> nominal) const;

private:
    enum class Kind { None, WithinPercent, Below, Between };
    Target(Kind kind, double a, double b) : m_kind(kind), m_a(a), m_b(b) {}
    Kind m_kind;
    double m_a;
    double m_b;
};

std::string formatValue(double value, const std::string& unit);

// One row per measured figure; write() appends them as tab-separated cells for the table printer.
class ResultTable {
public:
    void add(const std::string& where, const std::string& stage, const std::string& unit,
             std::optional<double> nominal, const std::vector<double>& samples, const Target& target,
             const std::string& nominalText = {}, const std::string& note = {});
    void write(const std::string& path) const;
    const std::vector<std::vector<std::string>>& rows() const { return m_rows; }

private:
    std::vector<std::vector<std::string>> m_rows;
};

// The column heads, in the order of a row's cells.
const std::vector<std::string>& columnHeads();

} // namespace zarvelle::bench
