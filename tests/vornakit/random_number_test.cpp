/*
 * Checks RandomNumber against two separate sources: a table of worked seeds and the same
 * arithmetic carried out on decimal text. A number comes from five rounds of sqr, each fed with
 * the last result, and then the cube of the fifth. Other tests cover kinds that hold no number,
 * the default seed taken from the clock, and the example program, which is run as a child process
 * and has its output compared with numbers computed here.
 */
#include "Vornakit/vornaconsts.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <QStringList>
#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/this_system.h"

namespace {

using vornaconsts::RandomNumber;
using vornaconsts::middlesquarecomplex_kind;

std::int64_t seconds_now()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

RandomNumber seeded(std::int64_t seed)
{
    return RandomNumber(middlesquarecomplex_kind, seed);
}

// ---- An independent check: the middle-square step done on decimal text, the
// way it reads on paper, with a schoolbook multiply of any length.

std::string without_leading_zeros(const std::string& digits)
{
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// Digits are stored with the highest place first, so the product of a[i] and b[j] belongs in cell
// i + j + 1 and its carry in the cell before it. For 12 times 12 the cells end as 0, 1, 4, 4,
// giving 144.
std::string multiply(const std::string& a, const std::string& b)
{
    std::vector<int> sum(a.size() + b.size(), 0);
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;) {
            int& cell = sum[i + j + 1];
            // A cell holds at most 9, a carry adds at most 9 and a product at most 81, so the sum
            // is at most 99 and the next carry is again one digit. This is why each cell ends as a
            // single digit.
            cell += (a[i] - '0') * (b[j] - '0');
            sum[i + j] += cell / 10;
            cell %= 10;
        }
    std::string digits;
    for (int digit : sum)
        digits += static_cast<char>('0' + digit);
    return without_leading_zeros(digits);
}

// Keeps the last ten digits of the square and drops the lowest five of them. 12345 squared is
// 152399025, which gives 1523; 100001 squared is 10000200001, whose last ten digits 0000200001
// give 2.
std::string middle_square_on_text(const std::string& digits)
{
    const std::string square = multiply(digits, digits);
    const std::string last_ten = square.size() > 10 ? square.substr(square.size() - 10) : square;
    // A square of at most five digits is returned whole: 316 gives 99856, while 317 gives 100489
    // and so 1. The length counts leading zeros, so a long square that merely ends in a small
    // number is still cut.
    if (last_ten.size() <= 5)
        return last_ten;
    return without_leading_zeros(last_ten.substr(0, last_ten.size() - 5));
}

// The sign is taken off the text because the lowest 64-bit value has no positive counterpart in
// std::int64_t.
std::string magnitude_text(std::int64_t seed)
{
    const std::string text = std::to_string(seed);
    return text[0] == '-' ? text.substr(1) : text;
}

// ---- The table of hand-worked seeds.

struct Worked {
    std::int64_t seed;
    // The result of each of the five rounds, without the seed itself.
    std::vector<std::int64_t> steps;
    // The cube of the last step: seed 12345 ends in 4, so its number is 64.
    std::int64_t number;
};

std::ostream& operator<<(std::ostream& out, const Worked& w) { return out << "seed " << w.seed; }

class WorkedSeeds : public ::testing::TestWithParam<Worked> {};

TEST_P(WorkedSeeds, GiveTheirStepsAndNumber)
{
    const Worked& w = GetParam();
    std::vector<std::int64_t> steps;
    std::int64_t step = w.seed;
    // Comparing each round, and not just the final number, shows at which round a wrong result
    // begins.
    for (int round = 0; round < 5; ++round)
        steps.push_back(step = RandomNumber::sqr(step));
    EXPECT_EQ(steps, w.steps);
    EXPECT_EQ(RandomNumber::vorna_middlesquarecomplex(w.seed), w.number);
    EXPECT_EQ(seeded(w.seed).numerical_value, w.number);
    EXPECT_EQ(seeded(w.seed).value(), w.number);
}

INSTANTIATE_TEST_SUITE_P(RandomNumber, WorkedSeeds, ::testing::Values(
    Worked{0, {0, 0, 0, 0, 0}, 0},
    Worked{1, {1, 1, 1, 1, 1}, 1},
    Worked{2, {4, 16, 256, 65536, 42949}, 79224438396349},
    Worked{316, {99856, 99712, 99424, 98851, 97715}, 933004437000875},
    Worked{317, {1, 1, 1, 1, 1}, 1},
    Worked{12345, {1523, 23, 529, 2, 4}, 64},
    Worked{-12345, {1523, 23, 529, 2, 4}, 64},
    Worked{99999, {99998, 99996, 99992, 99984, 99968}, 999040307167232},
    Worked{100001, {2, 4, 16, 256, 65536}, 281474976710656},
    Worked{1234567890, {50190, 25190, 6345, 402, 1}, 1}));

// Seeds whose square overflows 64 bits, the ends of the range, and large
// seeds that leave a remainder of at most 316 modulo 10^10 (their square is
// still large, so they must not take the small-square branch).
TEST(RandomNumber, LargeSeedsAgreeWithDecimalArithmetic)
{
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    // 3037000499 is the largest value whose square fits a signed 64-bit integer, and 3037000500 is
    // the first that does not. The square of 4294967295 still fits an unsigned one, while that of
    // 4294967296 is exactly 2^64 and would wrap to zero.
    for (const std::int64_t seed : {lowest, lowest + 1, highest, highest - 1, std::int64_t{-1},
                                    std::int64_t{3037000499}, std::int64_t{3037000500},
                                    std::int64_t{4294967295}, std::int64_t{4294967296},
                                    std::int64_t{10000000000}, std::int64_t{10000000316},
                                    std::int64_t{-10000000317}, std::int64_t{-99999999999999}}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::string step = magnitude_text(seed);
        // The first round is done apart, so that sqr can be compared on the raw seed, sign
        // included; the loop adds the other four.
        step = middle_square_on_text(step);
        EXPECT_EQ(std::to_string(RandomNumber::sqr(seed)), step);
        for (int round = 1; round < 5; ++round)
            step = middle_square_on_text(step);
        // The cube is also worked out on text, so the expected value does not rest on 64-bit
        // arithmetic.
        EXPECT_EQ(std::to_string(seeded(seed).value()), multiply(multiply(step, step), step));
    }
}

TEST(RandomNumber, OnlyTheExactKindHoldsANumber)
{
    const std::string kind(middlesquarecomplex_kind);
    EXPECT_TRUE(RandomNumber(kind, 5).numerical_value.has_value());
    // Near misses in case, in the last letter, in length and by a leading space, and the empty
    // text. Constructing with these must not throw; the object just holds no number.
    for (const std::string other : {"Vorna-middlesquarecomplex", "VORNA-MIDDLESQUARECOMPLEX",
                                    "vorna-middlesquarecomplez", "vorna-middlesquarecomple",
                                    "vorna-middlesquarecomplexx", " vorna-middlesquarecomplex", ""}) {
        SCOPED_TRACE("kind \"" + other + "\"");
        const RandomNumber without(other, 5);
        EXPECT_FALSE(without.numerical_value.has_value());
        EXPECT_FALSE(RandomNumber(other).numerical_value.has_value());
    }
}

TEST(RandomNumber, ValueFailsTheSameWayEveryTime)
{
    const RandomNumber without("vorna-middlesquare", 2);
    std::vector<std::string> messages;
    // Asking twice shows that the first failure leaves the object unchanged.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            (void)without.value();
            ADD_FAILURE() << "value() returned for an object without a number";
        } catch (const vornaconsts::NoNumberError& error) {
            messages.push_back(error.what());
        }
    }
    // Must stop the test on a mismatch, since the lines below index both messages.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], messages[1]);
    EXPECT_NE(messages[0].find("holds no number"), std::string::npos) << messages[0];
    EXPECT_FALSE(without.numerical_value.has_value());
}

// The default seed is the current second: retried in the rare case that the
// clock ticks over between the readings.
TEST(RandomNumber, DefaultSeedIsTheCurrentSecond)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::int64_t before = seconds_now();
        const RandomNumber first;
        const RandomNumber second;
        // If the second has changed, the two objects may have been seeded differently, so this
        // attempt proves nothing and is dropped.
        if (seconds_now() != before)
            continue;
        EXPECT_EQ(first.value(), second.value());
        // Ties the default to the clock: two equal numbers alone could also come from a fixed
        // seed.
        EXPECT_EQ(first.value(), seeded(before).value());
        return;
    }
    FAIL() << "the clock never stood still for a moment";
}

// ---- The example program.

struct ExampleRun {
    // Is -1 when the child gave no exit code, so such a run cannot pass for a success.
    int exit_code;
    QStringList lines;
    QString errors;
};

// Empty lines are dropped from the output, so the newline that ends it does not count as another
// line. A timeout is recorded as a failure, but the function still returns what it has.
ExampleRun run_example(const QStringList& arguments)
{
    std::vector<std::string> argument_list;
    for (const QString& argument : arguments)
        argument_list.push_back(argument.toStdString());
    test_support::ChildProcess process;
    process.start(VORNAKIT_RANDOM_EXAMPLE, argument_list);
    EXPECT_TRUE(process.wait(std::chrono::seconds(30)));
    return {process.exit_code().value_or(-1),
            // Windows' C library ends each line it prints with "\r\n".
            QString::fromStdString(process.output()).remove('\r').split('\n', Qt::SkipEmptyParts),
            QString::fromStdString(process.errors())};
}

class RandomExample : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test's body from running, so no child is started.
    void SetUp() override
    {
        if (test_support::under_node)
            GTEST_SKIP() << "node.js starts no child process for a WebAssembly program";
    }
};

TEST_F(RandomExample, PrintsOneNumberPerSeed)
{
    const ExampleRun run = run_example({"2", "-12345", "-9223372036854775808", "0"});
    EXPECT_EQ(run.exit_code, 0) << run.errors.toStdString();
    // The order of the lines must follow that of the arguments. The lowest seed's number is
    // computed here, as the decimal-text test already checks it.
    EXPECT_EQ(run.lines, QStringList({"79224438396349", "64", QString::number(seeded(INT64_MIN).value()), "0"}));
}

TEST_F(RandomExample, RejectsWhatIsNotASeed)
{
    // 9223372036854775808 is one more than the largest std::int64_t. A valid seed comes first in
    // each run, so one good argument must not hide a bad one.
    for (const QString bad : {"12x", "", "9223372036854775808", "1.5"}) {
        const ExampleRun run = run_example({"1", bad});
        EXPECT_NE(run.exit_code, 0) << bad.toStdString();
        EXPECT_TRUE(run.errors.contains("not a whole number")) << run.errors.toStdString();
    }
}

// The number of a second while the example ran: on a busy machine, or under
// an emulator, starting it may take longer than a second.
TEST_F(RandomExample, WithoutSeedsPrintsTheNumberOfThisSecond)
{
    const std::int64_t before = seconds_now();
    const ExampleRun run = run_example({});
    const std::int64_t after = seconds_now();
    EXPECT_EQ(run.exit_code, 0) << run.errors.toStdString();
    ASSERT_EQ(run.lines.size(), 1) << run.lines.join('|').toStdString();
    // The child reads the clock somewhere between before and after, so the number of each second
    // in that range, both ends included, is accepted.
    QStringList numbers_of_the_run;
    for (std::int64_t second = before; second <= after; ++second)
        numbers_of_the_run << QString::number(seeded(second).value());
    EXPECT_TRUE(numbers_of_the_run.contains(run.lines[0]))
        << run.lines[0].toStdString() << " is none of " << numbers_of_the_run.join(", ").toStdString();
}

}  // namespace
