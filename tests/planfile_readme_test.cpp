// The README's worked plan file and its output are the program's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/binary.h"

namespace {

// The indented blocks after the line holding `marker`, each without its
// indent, empty lines inside a block kept and those at its end dropped.
std::vector<std::string> blocksafter(const std::string& text, const std::string& marker, std::size_t count)
{
    std::vector<std::string> blocks;
    std::size_t at = text.find(marker);
    if (at == std::string::npos)
        return blocks;
    at = text.find('\n', at);
    std::string block;
    while (at != std::string::npos && at + 1 < text.size() && blocks.size() < count) {
        const std::size_t end = text.find('\n', at + 1);
        const std::string line = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        at = end;
        if (line.rfind("    ", 0) == 0) {
            block += line.substr(4) + "\n";
        } else if (line.empty()) {
            if (!block.empty())
                block += "\n";
        } else if (!block.empty()) {
            while (block.size() > 1 && block.compare(block.size() - 2, 2, "\n\n") == 0)
                block.pop_back();
            blocks.push_back(block);
            block.clear();
        }
    }
    return blocks;
}

TEST(Readme, TheWorkedExampleIsWhatTheProgramWrites)
{
    const std::string readme = filetext(TESKPLAN_SOURCE_DIR "/README.md");
    const std::vector<std::string> blocks = blocksafter(readme, "A worked example, `dive.plan`:", 2);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].rfind("# Trimix to 200 ft", 0), 0u) << blocks[0];
    const outcome o = runplan(blocks[0]);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, blocks[1]);
    const outcome contingencies = runplan(blocks[0], {"--contingency"});
    const std::vector<std::string> headings = blocksafter(readme, "### Contingency tables", 1);
    ASSERT_EQ(headings.size(), 1u);
    std::string shown;
    for (std::size_t at = 0; (at = contingencies.out.find("\nContingency: ", at)) != std::string::npos;) {
        const std::size_t end = contingencies.out.find('\n', at + 1);
        shown += contingencies.out.substr(at + 1, end - at);
        at = end;
    }
    EXPECT_EQ(shown, headings[0]);
}

}  // namespace
