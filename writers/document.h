// What the documents made of every table (the profiles, the brief, the slate
// and the logbooks) share: they are written one plan at a time, a plan with
// the contingencies after it, as the tables are worked out, so that memory
// holds one plan's tables and a buffer however many plans a file has.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "planning/tableout.h"

namespace writers {

// Where a document's text goes, in order, as it is written.
class textsink {
public:
    virtual void write(std::string_view text) = 0;

protected:
    ~textsink() = default;
};

// Text set aside while it is written, for what comes in a document after a
// head made of what every table gave (the picture's height, the logbook's
// gases).
class heldtext : public textsink {
public:
    // Everything written, in order, to `out`.
    virtual void copyto(textsink& out) = 0;

protected:
    ~heldtext() = default;
};

// Text held in a string: the whole-list writers' output.
class stringsink final : public heldtext {
public:
    explicit stringsink(std::string& into) : text(into) {}
    void write(std::string_view t) override { text.append(t); }
    void copyto(textsink& out) override { out.write(text); }

private:
    std::string& text;
};

// Text on its way to a sink, gathered in a buffer that goes on once it holds
// 64 KiB, so that no document is ever held whole, however many
// minutes a plan has; the rest goes on at flush(), which the writer calls
// when its document is done.
class textout {
public:
    explicit textout(textsink& to) : sink(to) {}
    textout(const textout&) = delete;
    textout& operator=(const textout&) = delete;

    textout& append(std::string_view text)
    {
        buffer.append(text);
        if (buffer.size() >= chunk)
            flush();
        return *this;
    }
    textout& operator+=(std::string_view text) { return append(text); }
    textout& operator+=(char c) { return append(std::string_view(&c, 1)); }

    // What the buffer holds, to the sink.
    void flush()
    {
        if (!buffer.empty())
            sink.write(buffer);
        buffer.clear();
    }

private:
    static constexpr std::size_t chunk = 64 * 1024;
    textsink& sink;
    std::string buffer;
};

// A document written a group of tables at a time: a plan and the
// contingencies after it (or the tables before any plan, which a run never
// gives), each group once, in order, then finish().
class documentwriter {
public:
    virtual ~documentwriter() = default;
    virtual void add(std::span<const planning::tableout> group) = 0;
    virtual void finish() = 0;
};

// Each table of `group` worked out, with its place among the document's
// tables, which `counted` keeps from group to group: a contingency without a
// table is passed over but counted, as the logbooks' cylinders are listed by
// the places of every table.
template <class visit>
void eachmade(std::span<const planning::tableout> group, std::size_t* counted, visit&& each)
{
    for (const planning::tableout& t : group) {
        const std::size_t index = (*counted)++;
        if (!t.failed)
            each(t, index);
    }
}

// `tables` cut into groups, each to `writer`, then finished.
void writeall(documentwriter& writer, const std::vector<planning::tableout>& tables);

}  // namespace writers
