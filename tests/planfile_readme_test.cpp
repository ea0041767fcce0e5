// The README's and the manual page's worked plan file and its output are the
// worked dive readme_trimix, which every layer's tests plan; the manual page
// has an entry for every option and a section for everything a user looks up.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/binary.h"
#include "tests/dives.h"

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
    EXPECT_EQ(blocks[0], divenamed("readme_trimix").plan);
    EXPECT_EQ(blocks[1], divenamed("readme_trimix").text());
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

// The manual page's source from the line `.SH NAME` to the next section.
std::string mansection(const std::string& page, const std::string& name)
{
    const std::size_t at = page.find("\n.SH " + name + "\n");
    if (at == std::string::npos)
        return "";
    const std::size_t end = page.find("\n.SH ", at + 1);
    return page.substr(at + 1, end == std::string::npos ? std::string::npos : end - at);
}

// The lines between each .nf and .fi, as the reader sees them: "\-" is a minus.
std::vector<std::string> nofillblocks(const std::string& section)
{
    std::vector<std::string> blocks;
    std::istringstream in(section);
    std::string block;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == ".nf") {
            inside = true;
            block.clear();
        } else if (line == ".fi") {
            inside = false;
            blocks.push_back(block);
        } else if (inside) {
            for (std::size_t minus = 0; (minus = line.find("\\-", minus)) != std::string::npos;)
                line.erase(minus, 1);
            block += line + "\n";
        }
    }
    return blocks;
}

TEST(ManualPage, TheExampleIsWhatTheProgramWrites)
{
    const std::string page = filetext(TESKPLAN_SOURCE_DIR "/doc/teskplan.1");
    const std::string example = mansection(page, "EXAMPLE");
    const std::vector<std::string> blocks = nofillblocks(example);
    ASSERT_EQ(blocks.size(), 2u) << example;
    EXPECT_EQ(blocks[0], divenamed("readme_trimix").plan);
    EXPECT_EQ(blocks[1], divenamed("readme_trimix").text());
    // The headings it names, in their order, are those --contingency writes.
    std::string named;
    for (std::size_t at = 0; (at = example.find("\"Contingency: ", at)) != std::string::npos;) {
        const std::size_t end = example.find('"', at + 1);
        named += example.substr(at + 1, end - at - 1) + "\n";
        at = end + 1;
    }
    const outcome contingencies = runplan(blocks[0], {"--contingency"});
    std::string written;
    for (std::size_t at = 0; (at = contingencies.out.find("\nContingency: ", at)) != std::string::npos;) {
        const std::size_t end = contingencies.out.find('\n', at + 1);
        written += contingencies.out.substr(at + 1, end - at);
        at = end;
    }
    EXPECT_EQ(named, written);
}

TEST(ManualPage, TellsEveryOptionAndWhatAUserLooksUp)
{
    const std::string page = filetext(TESKPLAN_SOURCE_DIR "/doc/teskplan.1");
    const std::string options = mansection(page, "OPTIONS");
    // Every option of the usage text has an entry of its own.
    const std::string usage = runprogram({"--help"}).out;
    int listed = 0;
    for (std::size_t at = 0; (at = usage.find("\n  --", at)) != std::string::npos; ++listed) {
        const std::size_t end = usage.find_first_of(" \n", at + 3);
        const std::string name = usage.substr(at + 5, end - at - 5);
        EXPECT_TRUE(options.find(".TP\n.B \\-\\-" + name + "\n") != std::string::npos ||
                    options.find(".TP\n.BI \\-\\-" + name + " ") != std::string::npos)
            << "--" << name;
        at = end;
    }
    EXPECT_EQ(listed, 8);
    for (const char* section : {"PLAN FILES", "CONTINGENCY TABLES", "GAS PLAN", "OUTPUT FORMATS", "SAFETY NOTES", "EXAMPLE",
                                "PRINTING", "ENVIRONMENT", "EXIT STATUS", "FILES"})
        EXPECT_NE(mansection(page, section), "") << section;
    // Every directive too: ".TP" then ".B", ".BI" or ".BR" and its name, quoted or not.
    const std::string directives = mansection(page, "PLAN FILES");
    for (const char* directive : {"rate", "model", "bias", "po2", "units", "water", "altitude", "surface", "laststop",
                                "switch", "safetystop", "gas", "optimise", "level", "deco", "reset", "table",
                                "cylinder", "reserve", "mingas"})
        EXPECT_TRUE(std::regex_search(directives, std::regex("\\.TP\n\\.B[IR]? \"?" + std::string(directive) + "[ \"\n]")))
            << directive;
    const std::string travel = mansection(page, "TRAVEL AND GRADIENT FACTORS");
    for (const char* directive : {"descent", "ascent", "gf"})
        EXPECT_TRUE(std::regex_search(travel, std::regex("\\.TP\n\\.BI " + std::string(directive) + " \"")))
            << directive;
    const std::string environment = mansection(page, "ENVIRONMENT");
    for (const char* variable : {"TESKPLAN_PRINTER", "ESCDELAY", "NO_COLOR"})
        EXPECT_NE(environment.find(".TP\n.B " + std::string(variable) + "\n"), std::string::npos) << variable;
    const std::string statuses = mansection(page, "EXIT STATUS");
    for (const char* status : {"0", "1", "2", "3"})
        EXPECT_NE(statuses.find(".TP\n.B " + std::string(status) + "\n"), std::string::npos) << status;
    const std::string safety = mansection(page, "SAFETY NOTES");
    for (const char* limit : {"PO2 above 1.6 atm", "PO2 below 0.16 atm", "CNS oxygen dose above 100 %"})
        EXPECT_NE(safety.find(limit), std::string::npos) << limit;
    EXPECT_NE(mansection(page, "FILES").find(".I /dev/lp0\n"), std::string::npos);
}

TEST(Readme, TheGasPlanExampleIsWhatTheProgramWrites)
{
    const std::string readme = filetext(TESKPLAN_SOURCE_DIR "/README.md");
    const std::vector<std::string> blocks = blocksafter(readme, "The worked dive, `gasplan.plan`:", 2);
    ASSERT_EQ(blocks.size(), 2u);
    const outcome o = runplan(blocks[0]);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    // The table as without cylinders, then the gas plan after an empty line.
    std::string bare;
    std::istringstream lines(blocks[0]);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("cylinder ", 0) != 0 && line.rfind("reserve ", 0) != 0)
            bare += line + "\n";
    EXPECT_EQ(o.out, runplan(bare).out + "\n" + blocks[1]);

    // The same file ten minutes longer with Nitrox 50 alone, as the sed
    // command of the README changes it.
    const std::vector<std::string> notes = blocksafter(readme, "is more than the bottom leaves:", 1);
    ASSERT_EQ(notes.size(), 1u);
    std::string longer = blocks[0];
    longer.replace(longer.find("130 25"), 6, "130 35");
    longer.replace(longer.find("deco f i"), 8, "deco f");
    const outcome l = runplan(longer, {"--contingency"});
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ("$ sed 's/130 25/130 35/; s/deco f i/deco f/' gasplan.plan | teskplan --plan - --contingency > "
              "tables.txt\n" + l.err,
              notes[0]);
}

}  // namespace
