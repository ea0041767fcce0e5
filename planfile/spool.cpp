/*
 * Holds output in fixed-size memory blocks until an added text would pass the limit, then moves
 * everything to an unnamed temporary file and keeps writing there. open() must succeed before
 * anything is added, since the spill writes to its stream. Failures to write or read back that
 * file are kept in one error code, the first one winning, and complete() reports it.
 */
#include "planfile/spool.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "planfile/escaped.h"

namespace planfile {

namespace {

// The blocks memory holds the output in: a block's room is taken whole at
// once, so that adding to it never moves it.
constexpr std::size_t spool_block = 1 << 20;

}  // namespace

spool::~spool()
{
    if (file != nullptr)
        std::fclose(file);
}

bool spool::open(const char* what)
{
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || folder[0] == '\0')
        folder = "/tmp";
    // O_TMPFILE gives the file no name, and O_EXCL keeps it from being linked to one later.
    const int fd = ::open(folder, O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        file = ::fdopen(fd, "w+");
    if (file == nullptr) {
        std::fprintf(stderr, "teskplan: no temporary file for the %s in %s: %s; nothing written\n", what,
                     escaped(folder).c_str(), std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    return true;
}

void spool::add(std::string_view text)
{
    // Text that exactly fills the limit still stays in memory. With a limit of 4194304 and 4194300
    // held, 4 more bytes are kept and 5 cause the spill. Once spilled, even short texts go to the
    // file, which keeps the order.
    if (!spilled && held + text.size() <= most) {
        keep(text);
        return;
    }
    if (!spilled) {
        spilled = true;
        for (const std::string& block : blocks)
            tofile(block);
        blocks = std::vector<std::string>();
    }
    tofile(text);
}

void spool::copyto(writers::textsink& out)
{
    // Flushed before each() rewinds, because rewind clears the stream's error state and would hide
    // a failed write.
    if (std::fflush(file) != 0 && error == 0)
        error = errno;
    if (!each([&out](std::string_view chunk) { out.write(chunk); }) && error == 0)
        error = errno != 0 ? errno : EIO;
}

bool spool::complete(const char* what)
{
    if (spilled && std::fflush(file) != 0 && error == 0)
        error = errno;
    if (error != 0)
        std::fprintf(stderr, "teskplan: the %s cannot be held in a temporary file: %s; nothing written\n", what,
                     std::strerror(error));
    return error == 0;
}

// The kernel copies the file itself where it can, without the bytes
// passing through the program; read and write do the rest.
bool spool::copyto(std::FILE* out)
{
    if (!spilled) {
        for (const std::string& block : blocks)
            if (std::fwrite(block.data(), 1, block.size(), out) != block.size())
                return false;
        return std::fflush(out) == 0;
    }
    // sendfile works on the descriptors, so text still buffered in either stream would be missed
    // or land out of order.
    if (std::fflush(file) != 0 || std::fflush(out) != 0)
        return false;
    struct stat held {};
    if (::fstat(::fileno(file), &held) != 0)
        return false;
    off_t at = 0;
    while (at < held.st_size) {
        const ssize_t sent =
            ::sendfile(::fileno(out), ::fileno(file), &at, static_cast<std::size_t>(held.st_size - at));
        if (sent > 0 || (sent < 0 && errno == EINTR))
            continue;
        // Falling back is right only while nothing has been sent; later it would repeat bytes
        // already in the output.
        if (sent < 0 && at == 0 && (errno == EINVAL || errno == ENOSYS))
            break;
        return false;
    }
    if (at == held.st_size)
        return true;
    std::rewind(file);
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        if (std::fwrite(buffer, 1, got, out) != got)
            return false;
    return std::ferror(file) == 0 && std::fflush(out) == 0;
}

void spool::keep(std::string_view text)
{
    held += text.size();
    while (!text.empty()) {
        // With 6 bytes free in the last block, a text of 10 puts 6 there and 4 in a new block.
        if (blocks.empty() || blocks.back().size() == spool_block) {
            blocks.emplace_back();
            blocks.back().reserve(spool_block);
        }
        std::string& last = blocks.back();
        const std::size_t taken = std::min(text.size(), spool_block - last.size());
        last.append(text.substr(0, taken));
        text.remove_prefix(taken);
    }
}

void spool::tofile(std::string_view text)
{
    // EIO stands in when errno is 0, so that the failure still counts as one.
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() && error == 0)
        error = errno != 0 ? errno : EIO;
}

}  // namespace planfile
