// Replays the fuzzer's checked-in inputs through its own entry point in the ordinary build (and so
// under the sanitizer build's g++ as well): an input that once crashed, saved to fuzz/corpus, stays
// a regression test without needing clang or libFuzzer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/calc_fuzz.cpp"

namespace {

TEST(FuzzCorpus, EveryCheckedInInputRunsCleanly) {
    const std::filesystem::path corpus = std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        SCOPED_TRACE(entry.path().filename().string());
        // A broken invariant aborts the process; an exception the target lets out fails the test here.
        EXPECT_NO_THROW(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "no inputs in " << corpus;
}

}  // namespace
