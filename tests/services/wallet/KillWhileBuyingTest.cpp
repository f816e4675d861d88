// A child process grants coins and buys items as fast as it can and is killed with SIGKILL at a random
// moment, again and again on the same file. Before each wallet call it writes the step to a file, and
// "D" once the call has returned. Grants return before they reach the disk (the wallet writes them on
// its worker, in order); a purchase returns only once it and everything before it is committed. So
// after each kill the file must hold the steps up to some point, in order, each whole: at least up to
// the last purchase that returned, at most up to the step in flight.
//
// JUGGLE_KILL_ROUNDS sets the number of kills (default 30; a long run uses 1000).
// JUGGLE_KILL_SEED sets the seed of the kill moments and of the child's choices (default 1).

#include "services/wallet/ShopCatalogue.hpp"
#include "services/wallet/Wallet.hpp"

#include "engine/core/Log.hpp"
#include "tests/services/wallet/WalletTestSupport.hpp"

#include <gtest/gtest.h>

#include "tests/support/EnvironmentNumber.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using services::ShopCatalogue;
using services::ShopItem;
using services::Wallet;
using Entries = std::map<std::string, std::int32_t>;

using testing_support::NumberFromEnvironment;

struct State {
    Entries balances;
    Entries owned;
    bool operator==(const State&) const = default;
};

std::string Describe(const State& state) {
    std::ostringstream out;
    out << "balances {";
    for (const auto& [key, value] : state.balances) out << ' ' << key << '=' << value;
    out << " } owned {";
    for (const auto& [key, value] : state.owned) out << ' ' << key << '=' << value;
    out << " }";
    return out.str();
}

/// One wallet call of the child: G grants `amount` coins, B buys `key`, R sets `key`'s owned count to 0.
struct Step {
    char kind = 0;
    std::string key;
    std::int32_t amount = 0;
};

std::string Encode(const Step& step) {
    return step.kind == 'G' ? "G " + std::to_string(step.amount) + "\n" : std::string(1, step.kind) + " " + step.key + "\n";
}

std::optional<Step> Decode(const std::string& line) {
    if (line.size() < 3 || line[1] != ' ') return std::nullopt;
    Step step{line[0], line.substr(2), 0};
    if (step.kind == 'G') {
        try {
            step.amount = std::stoi(step.key);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        step.key.clear();
    } else if (step.kind != 'B' && step.kind != 'R') {
        return std::nullopt;
    }
    return step;
}

/// What the step does to the state when it commits, following the wallet's rules; "" or the rule broken.
std::string ApplyStep(State& state, const Step& step) {
    const std::string currency(ShopCatalogue::Currency);
    const std::int64_t held = state.balances.contains(currency) ? state.balances[currency] : 0;
    if (step.kind == 'G') {
        state.balances[currency] = static_cast<std::int32_t>(std::clamp<std::int64_t>(held + step.amount, 0, INT_MAX));
        return "";
    }
    if (step.kind == 'R') {
        state.owned[step.key] = 0;
        return "";
    }
    const ShopItem* item = ShopCatalogue::Find(step.key);
    if (item == nullptr) return "bought an unknown item " + step.key;
    auto ownedCount = [&](std::string_view key) {
        auto found = state.owned.find(std::string(key));
        return found == state.owned.end() ? 0 : found->second;
    };
    if (ownedCount(item->key) != 0) return "bought " + step.key + " twice";
    if (const ShopItem* lower = ShopCatalogue::LowerLevel(*item); lower && ownedCount(lower->key) == 0) {
        return "bought " + step.key + " before its lower level";
    }
    if (held < item->price) return "bought " + step.key + " without the coins";
    state.balances[currency] = static_cast<std::int32_t>(held - item->price);
    state.owned[step.key] = 1;
    return "";
}

void WriteAll(int fd, const std::string& text) {
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(4);
}

/// The child: never returns, runs until killed. Its choices depend only on the wallet and the seed.
[[noreturn]] void RunChild(const std::filesystem::path& dataFolder, const std::filesystem::path& stepsFile,
                           std::uint32_t seed, int readyFd) {
    const int steps = open(stepsFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (steps < 0) _exit(5);
    engine::Log log;
    Wallet wallet(log, dataFolder);
    if (!wallet.IsPersistent()) {
        WriteAll(steps, "X " + log.GetEntries().front() + "\n");
        _exit(3);
    }
    const char ready = 'r';
    if (write(readyFd, &ready, 1) != 1) _exit(4);
    close(readyFd);

    std::mt19937 random(seed);
    auto run = [&](const Step& step) {
        WriteAll(steps, Encode(step));
        if (step.kind == 'G') {
            wallet.IncreaseBalance(ShopCatalogue::Currency, step.amount);
        } else if (step.kind == 'B') {
            if (!wallet.Purchase(step.key).Succeeded()) {
                WriteAll(steps, "X purchase of " + step.key + " refused\n");
                _exit(3);
            }
        } else {
            wallet.SetOwnedCount(step.key, 0);
        }
        if (!wallet.IsPersistent()) {
            WriteAll(steps, "X " + log.GetEntries().front() + "\n");
            _exit(3);
        }
        WriteAll(steps, "D\n");
    };
    for (;;) {
        std::vector<std::string_view> buyable;
        bool allOwned = true;
        for (const ShopItem& item : ShopCatalogue::Items()) {
            if (wallet.GetOwnedCount(item.key) == 0) allOwned = false;
            if (wallet.CheckPurchase(item.key).Succeeded()) buyable.push_back(item.key);
        }
        if (allOwned) {
            for (const ShopItem& item : ShopCatalogue::Items()) run({'R', std::string(item.key), 0});
        } else if (!buyable.empty() && random() % 2 == 0) {
            run({'B', std::string(buyable[random() % buyable.size()]), 0});
        } else {
            run({'G', "", static_cast<std::int32_t>(random() % 51) - 10});
        }
    }
}

TEST(KillWhileBuyingTest, TheFileAlwaysHoldsTheStepsInOrderUpToTheLastPurchaseAtLeast) {
    const long rounds = NumberFromEnvironment("JUGGLE_KILL_ROUNDS", 30, 1, 1000000);
    const auto seed = static_cast<std::uint32_t>(NumberFromEnvironment("JUGGLE_KILL_SEED", 1, 0, UINT32_MAX));
    walletTest::TempFolder folder;
    const std::filesystem::path dataFolder = folder.Path() / "data";
    const std::filesystem::path stepsFile = folder.Path() / "steps.txt";
    std::mt19937 random(seed);

    State expected;
    long returnedSteps = 0;
    long stepsBeyondDurable = 0;  // kept although no purchase had waited for them yet
    long stepsNotYetWritten = 0;  // issued (grants returned, or the one in flight) but not yet in the file
    for (long round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " of JUGGLE_KILL_SEED=" + std::to_string(seed));
        // The child may die before it opens the steps file; last round's steps must not be read again.
        std::filesystem::remove(stepsFile);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const std::uint32_t childSeed = static_cast<std::uint32_t>(random());
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(ready[0]);
            RunChild(dataFolder, stepsFile, childSeed, ready[1]);
        }
        close(ready[1]);
        // One kill in four comes at once, while the child may still be opening (and recovering) the file.
        if (random() % 4 != 0) {
            char signal = 0;
            [[maybe_unused]] const ssize_t got = read(ready[0], &signal, 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(ready[0]);

        std::ifstream steps(stepsFile);
        std::vector<Step> issued;
        std::size_t durable = 0;  // steps surely in the file: up to the last purchase that returned
        bool returned = true;
        for (std::string line; std::getline(steps, line);) {
            ASSERT_FALSE(line.empty() || line.front() == 'X') << "the child reported: " << line;
            if (line == "D") {
                ASSERT_FALSE(returned) << "a D line with no step before it";
                returned = true;
                ++returnedSteps;
                if (issued.back().kind == 'B') durable = issued.size();
                continue;
            }
            ASSERT_TRUE(returned) << "step " << line << " began before the previous one returned";
            const std::optional<Step> step = Decode(line);
            ASSERT_TRUE(step.has_value()) << "unreadable step line \"" << line << "\"";
            issued.push_back(*step);
            returned = false;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself: " << status;

        engine::Log log;
        Wallet wallet(log, dataFolder);
        ASSERT_TRUE(wallet.IsPersistent()) << (log.GetEntries().empty() ? "" : log.GetEntries().front());
        ASSERT_EQ(wallet.CheckIntegrity(), "ok");
        const State actual{wallet.GetBalances(), wallet.GetOwnedCounts()};
        // The file must be the state after the first k steps, for some k from `durable` to all of them.
        State prefix = expected;
        std::optional<std::size_t> kept;
        for (std::size_t k = 0; k <= issued.size(); ++k) {
            if (k > 0) {
                ASSERT_EQ(ApplyStep(prefix, issued[k - 1]), "") << "step " << k;
            }
            if (k >= durable && prefix == actual) kept = k;
        }
        ASSERT_TRUE(kept.has_value()) << "the file holds no prefix of the steps from step " << durable
                                      << " on\nfound " << Describe(actual) << "\nsteps issued: " << issued.size();
        stepsBeyondDurable += static_cast<long>(*kept - durable);
        stepsNotYetWritten += static_cast<long>(issued.size() - *kept);
        expected = actual;
    }
    RecordProperty("returnedSteps", std::to_string(returnedSteps));
    RecordProperty("stepsBeyondDurable", std::to_string(stepsBeyondDurable));
    RecordProperty("stepsNotYetWritten", std::to_string(stepsNotYetWritten));
    std::cout << "[ kills    ] " << rounds << " kills, " << returnedSteps << " returned steps, every one up to the "
              << "last purchase kept, all in order; kept beyond it: " << stepsBeyondDurable
              << ", not yet written at the kill: " << stepsNotYetWritten << "\n";
    EXPECT_GT(returnedSteps, 0) << "the child never got a step done; the kills proved nothing";
}

} // namespace
