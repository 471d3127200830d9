// The EPS writer's output: numbers in the short PostScript forms the file uses, ASCII85 data
// that Ghostscript's own filter reads back.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "EpsOutput.h"
#include "EpsTestSupport.h"

namespace {

using namespace epstest;

// What out writes, by way of a file.
template <class Write> std::string Written(Write write) {
    TempFolder folder;
    std::string path = folder / "out";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    {
        qmio::eps::Out out(fd);
        write(out);
        EXPECT_TRUE(out.Flush(nullptr));
    }
    ::close(fd);
    return ReadFile(path);
}

TEST(EpsOutput, NumbersHaveAtMostFourDecimalsAndNoTrailingZeros) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0 "},
        {-0.0, "0 "},
        {-0.00004, "0 "},
        {1, "1 "},
        {-1, "-1 "},
        {12.05, "12.05 "},
        {0.00005, "0.0001 "},
        {-3.14159, "-3.1416 "},
        {99.99996, "100 "},
        {0.1, "0.1 "},
        {100, "100 "},
        {123456.78901, "123456.789 "},
        {1e12, "1000000000000 "},
        {-987654321.0001, "-987654321.0001 "},
        {1e15, "1000000000000000 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written([&](qmio::eps::Out& out) { out.Num(c.value); }), c.text) << c.value;
    EXPECT_EQ(Written([](qmio::eps::Out& out) { out.Factor(0.000123456789).Factor(-2); }),
              "0.000123456789 -2 ");
}

TEST(EpsOutput, LongOutputArrivesWhole) {
    std::string expected;
    for (int i = 0; i < 100000; ++i)
        expected += std::to_string(i) + ".5 ";
    EXPECT_EQ(Written([](qmio::eps::Out& out) {
                  for (int i = 0; i < 100000; ++i)
                      out.Num(i + 0.5);
              }),
              expected);
}

// Every length of data, zero groups and bytes that encode to '%' at a line's start.
TEST(EpsOutput, Ascii85ReadsBackThroughGhostscript) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 3000; ++i)
        bytes.push_back(uint8_t(i % 7 == 0 ? 0 : (i * 37) % 256));
    bytes.insert(bytes.end(), 8, 0);
    for (size_t length :
         {size_t(0), size_t(1), size_t(2), size_t(3), size_t(4), size_t(5), bytes.size()}) {
        SCOPED_TRACE(length);
        TempFolder folder;
        std::string data = Written([&](qmio::eps::Out& out) {
            qmio::eps::Ascii85 a85(out);
            a85.Add(bytes.data(), length);
            a85.Finish();
        });
        std::istringstream lines(data);
        for (std::string line; std::getline(lines, line);)
            EXPECT_FALSE(line.starts_with("%")) << line;
        WriteFile(folder / "data.a85", data);
        WriteFile(folder / "decode.ps",
                  "(" + folder / "data.a85" + ") (r) file /ASCII85Decode filter\n(" +
                      folder / "decoded" +
                      ") (w) file\n{ 1 index 4096 string readstring exch "
                      "2 index exch writestring not { exit } if } loop closefile closefile\n");
        std::string log;
        ASSERT_TRUE(RunGhostscript(
            folder / "decode.ps",
            {"-dNODISPLAY", "--permit-file-all=" + folder.path().string() + "/"}, &log))
            << log;
        std::string decoded = ReadFile(folder / "decoded");
        EXPECT_EQ(decoded, std::string(bytes.begin(), bytes.begin() + long(length)));
    }
}

} // namespace
