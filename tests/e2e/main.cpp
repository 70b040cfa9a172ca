// Runs the end-to-end tests: reads where the game and its artwork are, and keeps a screenshot of every failure.
#include "session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// Saves the screen at the moment an assertion fails, so that the failure can be seen afterwards.
class FailureScreenshots final : public ::testing::EmptyTestEventListener {
public:
    // Named here: while a result is being reported, gtest holds the lock that current_test_info() takes.
    void OnTestStart(const ::testing::TestInfo& info) override
    {
        m_name = std::string(info.test_suite_name()) + "." + info.name();
        for (char& c : m_name)
            if (c == '/')
                c = '_';
        m_taken = 0;
    }

    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        e2e::GameSession* session = e2e::GameSession::current();
        // A loop of failures needs only its first few pictures.
        if (!result.failed() || !session || m_taken >= 5)
            return;
        std::string name = m_name;
        if (m_taken > 0)
            name += "-" + std::to_string(m_taken + 1);
        ++m_taken;
        std::filesystem::create_directories(e2e::paths().failures);
        const std::string path = e2e::paths().failures + "/" + name + ".png";
        try {
            if (session->grabScreen().savePng(path))
                std::printf("screenshot of the failing moment: %s\n", path.c_str());
            else
                std::printf("could not write the screenshot %s\n", path.c_str());
        } catch (const std::exception& e) {
            std::printf("no screenshot of the failing moment: %s\n", e.what());
        }
    }

private:
    std::string m_name;
    int m_taken = 0;
};

bool takeOption(std::string_view arg, std::string_view name, std::string& into)
{
    if (!arg.starts_with(name) || arg.size() <= name.size() || arg[name.size()] != '=')
        return false;
    into = std::string(arg.substr(name.size() + 1));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    e2e::Paths& p = e2e::paths();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (!takeOption(arg, "--game", p.game) && !takeOption(arg, "--cards", p.cards) &&
            !takeOption(arg, "--failures", p.failures) && !takeOption(arg, "--logs", p.logs)) {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (p.game.empty() || p.cards.empty()) {
        std::fprintf(stderr, "usage: %s --game=BINARY --cards=ARTWORK_DIR [--failures=DIR] [--logs=DIR] [gtest flags]\n",
                     argv[0]);
        return 2;
    }
    if (p.failures.empty())
        p.failures = "e2e-failures";
    if (p.logs.empty())
        p.logs = "e2e-logs";

    ::testing::UnitTest::GetInstance()->listeners().Append(new FailureScreenshots);
    const int result = RUN_ALL_TESTS();
    // A registration that names no test would otherwise pass without testing anything.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "no test matches the filter\n");
        return 1;
    }
    return result;
}
