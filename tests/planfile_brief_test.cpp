// The dive brief of --format html in a real browser, and the SVG document
// through the tools that read it: headless Chromium prints the brief of a
// file of two plans with their contingencies to PDF, each plan on its own
// pages on Letter as on A4, the PDF's text holds every table line, and a
// screenshot shows the profile; xmllint takes the SVG and rsvg-convert
// renders it at its size. Nothing is written on an error in any format.
#include <gtest/gtest.h>
#include <png.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/binary.h"

namespace {

constexpr const char* two_plans =
    "bias -5%\n"
    "gas h 18 45\n"
    "cylinder h 2x12l 232bar\n"
    "cylinder i 40cuft@3000psi\n"
    "reserve thirds\n"
    "level h 200 20\n"
    "level b 100 10\n"
    "deco f i\n"
    "table\n"
    "cylinder a 2x77.4cuft@3000psi\n"
    "level a 130 25\n"
    "deco f i\n";

// A tool's exit status (127 when it cannot be run, 124 when it ran past the
// timeout) and what it wrote on standard output and error. Each tool gets a
// minute: far more than the seconds it takes on a busy machine.
outcome runtool(std::vector<std::string> args)
{
    args.insert(args.begin(), {"timeout", "60"});
    const std::string out = temppath("tool_out"), err = temppath("tool_err");
    const pid_t pid = fork();
    if (pid == 0) {
        const int fds[3] = {open("/dev/null", O_RDONLY), open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                            open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
        for (int i = 0; i < 3; ++i)
            if (fds[i] < 0 || dup2(fds[i], i) < 0)
                _exit(126);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    outcome result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = filetext(out);
    result.err = filetext(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return result;
}

// Headless Chromium on a file with its own profile folder, the sandbox off
// as root needs it, no GPU.
outcome chromium(const std::string& profile, std::vector<std::string> args)
{
    std::vector<std::string> all = {"chromium", "--headless", "--no-sandbox", "--disable-gpu",
                                    "--disable-dev-shm-usage", "--no-first-run", "--user-data-dir=" + profile};
    all.insert(all.end(), args.begin(), args.end());
    return runtool(all);
}

// Why Chromium cannot start at all, or empty when it can: then a failure of
// the brief is the brief's.
std::string whychromiumcannotstart(const std::string& profile)
{
    const std::string page = temppath("probe.html");
    writefile(page, "<p>probe</p>");
    const outcome o = chromium(profile, {"--dump-dom", "file://" + page});
    std::remove(page.c_str());
    if (o.status == 0 && o.out.find("probe") != std::string::npos)
        return "";
    return "chromium does not start (status " + std::to_string(o.status) + "): " + o.err.substr(0, 300);
}

// Text with every run of blanks made one space, and none at either end.
std::string collapsed(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::vector<std::string> linesof(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class Brief : public testing::Test {
protected:
    std::string profile, html;

    void SetUp() override
    {
        profile = temppath("chromium");
        html = temppath("brief.html");
        const outcome o = runplan(two_plans, {"--contingency", "--format", "html"});
        ASSERT_EQ(o.status, 0) << o.err;
        writefile(html, o.out);
    }
    void TearDown() override
    {
        std::remove(html.c_str());
        runtool({"rm", "-rf", profile});
    }

    // The PDF file of a page, or why Chromium cannot start.
    struct pdffile {
        std::string path, cannotstart;
    };
    pdffile printed(const std::string& page)
    {
        const std::string pdf = temppath("brief.pdf");
        std::remove(pdf.c_str());
        const outcome o = chromium(profile, {"--no-pdf-header-footer", "--print-to-pdf=" + pdf, "file://" + page});
        if (filetext(pdf).empty()) {
            const std::string why = whychromiumcannotstart(profile);
            if (!why.empty())
                return {"", why};
            ADD_FAILURE() << "no PDF, status " << o.status << ": " << o.err;
        }
        return {pdf, ""};
    }
};

struct papercase {
    const char* name;
    const char* style;     // added to the brief's head; empty: the browser's paper, Letter
    const char* pagesize;  // as pdfinfo names it
};

const papercase papers[] = {
    {"letter", "", "612 x 792 pts (letter)"},
    {"a4", "<style>@page { size: A4; }</style>", "594.96 x 841.92 pts (A4)"},
};

// Two plans, each a page of its settings, table, notes and profile, a page
// of its five contingencies with the first gas plans, and a page where the
// rest of its six gas plans (the plan's and the contingencies') go on: six
// pages.
TEST_F(Brief, EachPlanBeginsAPageAndNoTableIsCut)
{
    for (const papercase& paper : papers) {
        SCOPED_TRACE(paper.name);
        std::string page = filetext(html);
        page.insert(page.find("</head>"), paper.style);
        const std::string sized = temppath(std::string(paper.name) + ".html");
        writefile(sized, page);
        const pdffile printout = printed(sized);
        std::remove(sized.c_str());
        if (!printout.cannotstart.empty())
            GTEST_SKIP() << printout.cannotstart;
        const std::string& pdf = printout.path;
        const outcome info = runtool({"pdfinfo", pdf});
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find("Pages:           6\n"), std::string::npos) << info.out;
        EXPECT_NE(info.out.find("Page size:       " + std::string(paper.pagesize)), std::string::npos) << info.out;
        // Each page's text: the plan's table on its first page, the
        // contingencies' on the next, then a contingency's gas plan.
        for (int p = 1; p <= 6; ++p) {
            const outcome text = runtool({"pdftotext", "-layout", "-f", std::to_string(p), "-l", std::to_string(p), pdf, "-"});
            EXPECT_EQ(text.status, 0);
            const std::string top = collapsed(text.out.substr(0, text.out.find('\n')));
            const std::string begins = p % 3 == 1   ? "Plan " + std::to_string((p + 2) / 3)
                                       : p % 3 == 2 ? "Contingency: 10 ft deeper"
                                                    : "Contingency: ";
            EXPECT_EQ(top.rfind(begins, 0), 0u) << "page " << p << ": " << top;
        }
        std::remove(pdf.c_str());
    }
}

// Every line of every table, as --format text prints it, is in the PDF's
// text, the blanks of its layout aside; the contingencies' headings wrap in
// their boxes and are left out.
TEST_F(Brief, ThePdfHoldsEveryTableLine)
{
    const pdffile printout = printed(html);
    if (!printout.cannotstart.empty())
        GTEST_SKIP() << printout.cannotstart;
    const std::string& pdf = printout.path;
    const outcome text = runtool({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    std::vector<std::string> shown;
    for (const std::string& line : linesof(text.out))
        shown.push_back(collapsed(line));
    const outcome tables = runplan(two_plans, {"--contingency"});
    int checked = 0;
    for (const std::string& line : linesof(tables.out)) {
        const std::string wanted = collapsed(line);
        if (wanted.empty() || wanted.rfind("Contingency: ", 0) == 0)
            continue;
        bool found = false;
        for (const std::string& s : shown)
            found = found || s.find(wanted) != std::string::npos;
        EXPECT_TRUE(found) << "\"" << wanted << "\" is not in the PDF";
        ++checked;
    }
    EXPECT_GE(checked, 12 * 12) << "twelve tables of at least twelve lines";
    std::remove(pdf.c_str());
}

// The screenshot of the brief's first screen shows the profile: pixels of
// its line's colour, #1f4e9c.
TEST_F(Brief, AScreenshotShowsTheProfile)
{
    const std::string shot = temppath("shot.png");
    const outcome o = chromium(profile, {"--hide-scrollbars", "--window-size=1000,1400", "--screenshot=" + shot, "file://" + html});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, shot.c_str())) {
        const std::string why = whychromiumcannotstart(profile);
        if (!why.empty())
            GTEST_SKIP() << why;
        FAIL() << "no screenshot, status " << o.status << ": " << o.err;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
    std::remove(shot.c_str());
    EXPECT_EQ(image.width, 1000u);
    EXPECT_EQ(image.height, 1400u);
    std::size_t profilepixels = 0, white = 0;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
        profilepixels += pixels[i] == 0x1f && pixels[i + 1] == 0x4e && pixels[i + 2] == 0x9c ? 1 : 0;
        white += pixels[i] == 0xff && pixels[i + 1] == 0xff && pixels[i + 2] == 0xff ? 1 : 0;
    }
    EXPECT_GT(profilepixels, 300u);
    EXPECT_LT(white, pixels.size() / 3) << "not a blank page";
}

// One file, nothing fetched, nothing run.
TEST(BriefPage, IsSelfContained)
{
    const outcome o = runplan(two_plans, {"--contingency", "--format", "html"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.rfind("<!DOCTYPE html>\n", 0), 0u);
    for (const char* absent : {"<script", "<link", " src=", "url(", "https:", "@import"})
        EXPECT_EQ(o.out.find(absent), std::string::npos) << absent;
    std::string rest = o.out;
    for (std::size_t at; (at = rest.find("http://www.w3.org/2000/svg")) != std::string::npos;)
        rest.erase(at, 26);
    EXPECT_EQ(rest.find("http:"), std::string::npos);
    EXPECT_EQ(runplan(two_plans, {"--contingency", "--format", "html"}).out, o.out) << "the same bytes again";
}

// xmllint takes the document; rsvg-convert renders it 800 pixels wide and
// as high as its panels, 556 each for 16 compartments and 520 for 12.
TEST(SvgTools, TheDocumentIsValidAndRendersAtItsSize)
{
    struct sizecase {
        const char* plan;
        std::vector<std::string> args;
        unsigned height;
    };
    const sizecase cases[] = {
        {two_plans, {}, 2 * 556},
        {two_plans, {"--contingency"}, 12 * 556},
        {"model 12\nlevel a 100 30\ndeco f\n", {}, 520},
    };
    for (const sizecase& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--format", "svg"});
        const outcome o = runplan(c.plan, args);
        ASSERT_EQ(o.status, 0) << o.err;
        const std::string svg = temppath("profile.svg"), png = temppath("profile.png");
        writefile(svg, o.out);
        const outcome lint = runtool({"xmllint", "--noout", "--nonet", svg});
        EXPECT_EQ(lint.status, 0) << lint.err;
        EXPECT_EQ(lint.err, "");
        const outcome render = runtool({"rsvg-convert", "--format", "png", "--output", png, svg});
        EXPECT_EQ(render.status, 0) << render.err;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str())) << image.message;
        EXPECT_EQ(image.width, 800u);
        EXPECT_EQ(image.height, c.height);
        png_image_free(&image);
        std::remove(svg.c_str());
        std::remove(png.c_str());
    }
}

// The README's picture is the worked plan's profile as rsvg-convert renders
// the program's SVG: the same size, and its pixels the same but for a few
// that another version of the renderer may smooth differently.
TEST(SvgTools, TheReadmePictureIsTheWorkedPlansProfile)
{
    EXPECT_NE(filetext(TESKPLAN_SOURCE_DIR "/README.md").find("](doc/profile.png)"), std::string::npos);
    const outcome o = runplan("bias -5%\ngas h 18 45\nlevel h 200 20\nlevel b 100 10\ndeco f i\n", {"--format", "svg"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string svg = temppath("worked.svg"), png = temppath("worked.png");
    writefile(svg, o.out);
    ASSERT_EQ(runtool({"rsvg-convert", "--format", "png", "--output", png, svg}).status, 0);
    const auto pixelsof = [](const std::string& file, png_image* image) {
        *image = png_image{};
        image->version = PNG_IMAGE_VERSION;
        std::vector<unsigned char> pixels;
        if (png_image_begin_read_from_file(image, file.c_str())) {
            image->format = PNG_FORMAT_RGB;
            pixels.resize(PNG_IMAGE_SIZE(*image));
            if (!png_image_finish_read(image, nullptr, pixels.data(), 0, nullptr))
                pixels.clear();
        }
        return pixels;
    };
    png_image kept, made;
    const std::vector<unsigned char> a = pixelsof(TESKPLAN_SOURCE_DIR "/doc/profile.png", &kept);
    const std::vector<unsigned char> b = pixelsof(png, &made);
    std::remove(svg.c_str());
    std::remove(png.c_str());
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(kept.width, 800u);
    EXPECT_EQ(kept.height, 556u);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differ += a[i] != b[i] ? 1 : 0;
    EXPECT_LT(differ, a.size() / 100);
}

// A wrong plan file, a stop still owed and a stop past the limit: the
// status and one line on standard error, nothing on standard output, in
// every format.
TEST(EveryFormat, NothingIsWrittenOnAnErrorExit)
{
    struct errorcase {
        const char* plan;
        int status;
    };
    const errorcase errors[] = {
        {"level a 100 20\nlevel a 200.5 10\n", 2},
        {"level a 200 30\ntable\n", 2},
        {"model 12\nlevel a 70 100\ndeco\n", 1},
    };
    for (const char* format : {"text", "csv", "json", "svg", "html", "slate"}) {
        for (const errorcase& e : errors) {
            for (const bool contingency : {false, true}) {
                SCOPED_TRACE(std::string(format) + (contingency ? " --contingency: " : ": ") + e.plan);
                std::vector<std::string> args = {"--format", format};
                if (contingency)
                    args.emplace_back("--contingency");
                const outcome o = runplan(e.plan, args);
                EXPECT_EQ(o.status, e.status);
                EXPECT_EQ(o.out, "");
                EXPECT_EQ(linesof(o.err).size(), 1u) << o.err;
            }
        }
    }
}

}  // namespace
