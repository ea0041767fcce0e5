// Where output goes while it is worked out, so that nothing reaches its
// reader before the whole is done, or what follows a document's head, which
// must wait for it: memory up to its size, then an unnamed temporary
// file that takes all of it, so that memory holds no more than that besides
// one plan. The file is made at once, in $TMPDIR, or /tmp, and is gone when
// the program ends, whatever ends it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "writers/document.h"

namespace planfile {

// Output stays in memory while it is worked out, up to a size of each
// spool's: there it costs a copy, where a file of that size costs the file
// system several times as much. The tables may take most (a table book's
// JSON with its contingencies is 18 MB), the safety notes and what waits for
// a document's head less, so that the three together stay far inside the
// memory a plan file may take.
inline constexpr std::size_t tables_in_memory = 32 << 20;
inline constexpr std::size_t others_in_memory = 4 << 20;

class spool final : public writers::heldtext {
public:
    explicit spool(std::size_t inmemory = others_in_memory) : most(inmemory) {}
    spool(const spool&) = delete;
    spool& operator=(const spool&) = delete;
    ~spool();

    // False with the reason on standard error when no such file can be made.
    bool open(const char* what);

    void add(std::string_view text);

    void write(std::string_view text) override { add(text); }

    // Everything added, in order, to `out`; a failure to read it back is
    // this file's, for complete() to report.
    void copyto(writers::textsink& out) override;

    // Whether everything added is in the file; the reason on standard error
    // when not.
    bool complete(const char* what);

    // Everything added, in order, to `out`; false when `out` takes not all.
    bool copyto(std::FILE* out);

    // Each chunk of what was added, in order, to `take`.
    template <class Take>
    bool each(Take take)
    {
        if (!spilled) {
            for (const std::string& block : blocks)
                take(std::string_view(block));
            return true;
        }
        std::rewind(file);
        char buffer[65536];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            take(std::string_view(buffer, got));
        return std::ferror(file) == 0;
    }

private:
    std::FILE* file = nullptr;
    int error = 0;
    std::vector<std::string> blocks;  // what was added, while it fits in memory
    std::size_t most;                 // bytes the blocks may hold
    std::size_t held = 0;             // bytes in the blocks
    bool spilled = false;             // it did not fit: the file holds all

    void keep(std::string_view text);
    void tofile(std::string_view text);
};

}  // namespace planfile
