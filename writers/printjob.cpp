/*
 * Turns tables into chunks of printer text. The list function builds the whole job, and the writer
 * calls it for one table at a time, passing each chunk to its sink, so both give the same
 * sequence.
 */
#include "writers/printjob.h"

#include <cstddef>

#include "writers/gasplantext.h"

namespace writers {

using namespace planning;

std::vector<std::string> printjob(const std::vector<tableout>& tables)
{
    std::vector<std::string> job;
    for (const tableout& t : tables) {
        if (!t.heading.empty())
            job.push_back(t.heading + "\n");
        // A failed table still gets its heading, gas text and form feed.
        if (!t.failed)
            for (const std::string& line : t.table.text)
                job.push_back(line + "\n");
        const std::string gas = gasplantext(t.carried, tablestyleof(t.table.given));
        for (std::size_t at = 0; at < gas.size();) {
            // The gas text must end in a line end: without one, find gives npos, end wraps to 0
            // and the loop starts over.
            const std::size_t end = gas.find('\n', at) + 1;
            job.push_back(gas.substr(at, end - at));
            at = end;
        }
        job.emplace_back("\f");
    }
    return job;
}

namespace {

class printwriter final : public documentwriter {
public:
    explicit printwriter(textsink& job) : out(job) {}
    void add(std::span<const tableout> group) override
    {
        for (const tableout& t : group)
            for (const std::string& chunk : printjob({t}))
                out.write(chunk);
    }
    void finish() override {}

private:
    textsink& out;
};

}  // namespace

std::unique_ptr<documentwriter> makeprintwriter(textsink& job) { return std::make_unique<printwriter>(job); }

}  // namespace writers
