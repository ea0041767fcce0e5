// The worked dives of tests/dives/, one file a dive, that the tests of every
// layer read: the keys of an interactive session, the plan file with the same
// answers, and the tables the printer gets, as the accepted program printed
// them. A file is
//
//   # what the dive shows (lines before the first section)
//   keys: dbay la130\r25\r dfi\r ppq q
//   status: 1                 (optional, 0 by default: how both end)
//   error: 3: message         (the plan file's failure, its line and message)
//   copies: 2                 (optional: the session printed each table twice)
//   line ends: crlf           (optional: the plan file is read with CR LF)
//   otu: 2.4126               (optional: the plan's oxygen toxicity units)
//   warning: 8: note          (one a safety note, its line and text)
//   == plan
//   the plan file's lines
//   == table
//   one table's lines, each as printed, without line ends
//   == table
//   the next table ...
//
// In the keys, blanks only group them and \r is ENTER. Start-up: rate a..i,
// model a (12) or b (16), bias a..d, then y to take the bias's PO2 or n, a
// typed one and y. Main menu: L gas depth time, D marks ENTER, G slot and y
// (optimise: depth, END, PO2) or n (O2, He) then x, R, P then p to print and
// q, Q.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

struct dive {
    std::string name;                              // the file's name without .dive
    std::string keys;                              // as typed: \r is ENTER, no blanks
    std::string plan;                              // the plan file, its line ends as read
    std::vector<std::vector<std::string>> tables;  // each table's lines
    int status = 0;
    int errorline = 0;  // with `error`, the plan file's failure
    std::string error;
    int copies = 1;
    bool hasotu = false;
    double otu = 0;
    std::vector<std::string> warnings;  // "LINE: text"
    std::vector<std::string> unknown;  // lines of the header the format does not know

    // The text `teskplan --plan` writes: LF line ends, an empty line between tables.
    std::string text() const
    {
        std::string out;
        for (const std::vector<std::string>& table : tables) {
            if (!out.empty())
                out += '\n';
            for (const std::string& line : table)
                out += line + '\n';
        }
        return out;
    }
    // What `teskplan --plan -` writes on standard error when it succeeds:
    // the safety notes.
    std::string notes() const
    {
        std::string out;
        for (const std::string& w : warnings) {
            const std::size_t colon = w.find(": ");
            out += "<stdin>:" + w.substr(0, colon) + ": warning: " + w.substr(colon + 2) + "\n";
        }
        return out;
    }
    // What a named printer gets for the tables: CR LF line ends and a form
    // feed after each table, each printed `times` times.
    std::string printed(int times = 1) const
    {
        std::string out;
        for (const std::vector<std::string>& table : tables)
            for (int copy = 0; copy < times; ++copy) {
                for (const std::string& line : table)
                    out += line + "\r\n";
                out += '\f';
            }
        return out;
    }
};

inline void PrintTo(const dive& d, std::ostream* out) { *out << d.name; }

// The keys of a dive file: blanks dropped, \r as ENTER.
inline std::string divekeys(std::string_view written)
{
    std::string keys;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == ' ')
            continue;
        if (written[i] == '\\' && i + 1 < written.size() && written[i + 1] == 'r') {
            keys += '\r';
            ++i;
        } else {
            keys += written[i];
        }
    }
    return keys;
}

// One dive from the text of its file; the header lines it does not know are
// kept for the test that checks the files.
inline dive parsedive(const std::string& name, const std::string& text)
{
    dive d;
    d.name = name;
    bool crlf = false;
    enum { header, plan, table } section = header;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line == "== plan") {
            section = plan;
        } else if (line == "== table") {
            section = table;
            d.tables.emplace_back();
        } else if (section == plan) {
            d.plan += line + (crlf ? "\r\n" : "\n");
        } else if (section == table) {
            d.tables.back().push_back(line);
        } else if (!line.empty() && line[0] != '#') {
            const std::size_t colon = line.find(": ");
            const std::string field = line.substr(0, colon), value = colon == std::string::npos ? "" : line.substr(colon + 2);
            if (field == "keys")
                d.keys = divekeys(value);
            else if (field == "status")
                d.status = std::stoi(value);
            else if (field == "error") {
                d.errorline = std::stoi(value);
                d.error = value.substr(value.find(": ") + 2);
            } else if (field == "copies")
                d.copies = std::stoi(value);
            else if (field == "line ends" && value == "crlf")
                crlf = true;
            else if (field == "otu") {
                d.hasotu = true;
                d.otu = std::stod(value);
            } else if (field == "warning")
                d.warnings.push_back(value);
            else
                d.unknown.push_back(line);
        }
    }
    return d;
}

// Every dive of tests/dives/, in the order of their names. A test of another
// layer takes what it can plan: `plan` (or `keys`) and `tables`.
inline const std::vector<dive>& dives()
{
    static const std::vector<dive> all = [] {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(TESKPLAN_SOURCE_DIR "/tests/dives"))
            if (entry.path().extension() == ".dive")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        std::vector<dive> read;
        for (const std::filesystem::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            read.push_back(parsedive(file.stem().string(), text.str()));
        }
        return read;
    }();
    return all;
}

// The dive of that name; a name without a file fails the test.
inline const dive& divenamed(std::string_view name)
{
    for (const dive& d : dives())
        if (d.name == name)
            return d;
    ADD_FAILURE() << "no dive " << name << " in tests/dives";
    static const dive none;
    return none;
}

// The dive whose plan file is `plan`; a plan without one fails the test.
inline const dive& divewithplan(std::string_view plan)
{
    for (const dive& d : dives())
        if (d.plan == plan)
            return d;
    ADD_FAILURE() << "no dive in tests/dives plans\n" << plan;
    static const dive none;
    return none;
}

// The name of a parameterised test over dives.
inline std::string divetestname(const ::testing::TestParamInfo<dive>& info) { return info.param.name; }
