// Replays the seed inputs of the news program's fuzz target, and a fixed set of mutations of
// them, so every build runs its readers over damaged input under the sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Declares the fuzz target defined elsewhere in the build, so the replay can call it directly.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Reads every file in the corpus folder whose path the build supplies as ONLINEINFO_CORPUS. Each
// file becomes one byte vector, in directory order.
std::vector<std::vector<uint8_t>> Seeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& e : std::filesystem::directory_iterator(ONLINEINFO_CORPUS)) {
        std::ifstream in(e.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

} // namespace

TEST(OnlineInfoFuzzReplay, SeedsAndMutations) {
    auto seeds = Seeds();
    // Fewer than five seeds would mean the corpus folder is wrong or empty.
    ASSERT_GE(seeds.size(), 5u);
    // The fixed seed makes every run apply the same mutations, so a failure can be reproduced.
    std::mt19937 random(20261214);
    for (const auto& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
        // Each seed runs once as it is, then 2000 times with one to four edits.
        for (int round = 0; round < 2000; ++round) {
            std::vector<uint8_t> input = seed;
            int edits = 1 + random() % 4;
            for (int e = 0; e < edits && input.size() > 1; ++e) {
                // Positions start at 1, so the first byte is never changed or removed and a
                // truncation keeps at least one byte. Edits stop once the input is down to one
                // byte.
                size_t at = 1 + random() % (input.size() - 1);
                switch (random() % 4) {
                case 0:
                    input[at] = static_cast<uint8_t>(random());
                    break;
                case 1:
                    // Truncation at at; any later edits in the same round work on the shorter
                    // input.
                    input.resize(at);
                    break;
                case 2:
                    input.insert(input.begin() + at, static_cast<uint8_t>(random()));
                    break;
                case 3:
                    input[at] = 0xFF;
                    break;
                }
            }
            LLVMFuzzerTestOneInput(input.data(), input.size());
        }
    }
}
