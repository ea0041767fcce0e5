/*
 * Turns the split words of a cylinder, reserve or mingas line into a planning::gasdirective, or
 * into a one-line error message. The caller asks gasdirectivename whether a name belongs here;
 * readgasdirective then picks the reader method by that name and hands out the result only on
 * success. A reader method returns false at the first check that fails, its message left in error,
 * and chained conditions keep the later words from being looked at.
 */
#include "planfile/gasdirectives.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <utility>

#include "planfile/escaped.h"
#include "tabletext/numbertext.h"

namespace planfile {

using planning::cylinder;
using planning::gasdirective;
using planning::pressureunit;
using planning::reservekind;
using tabletext::shortest;

namespace {

constexpr const char* cylinderusage = "usage: cylinder S [Nx]Ccuft@Rpsi [Fpsi] or cylinder S [Nx]Wl Pbar";

// A finite number filling the whole text, read in the C locale.
bool number(std::string_view text, double* value)
{
    double parsed = 0.0;
    const char* end = text.data() + text.size();
    const auto [where, error] = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    // from_chars stops at the first char it cannot use, so where must reach the end: 80ab is
    // refused rather than read as 80. It also accepts inf and nan, which isfinite turns away. On
    // failure *value is left as it was.
    if (text.empty() || error != std::errc() || where != end || !std::isfinite(parsed))
        return false;
    *value = parsed;
    return true;
}

bool endswith(std::string_view text, std::string_view tail)
{
    // The size test comes first because the subtraction is unsigned: for a text shorter than its
    // tail it would wrap round and make substr throw.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Reads the words of one directive; the first failure is kept as the message.
class reader {
public:
    std::string error;

    bool fail(std::string message)
    {
        error = std::move(message);
        return false;
    }

    // `text` as a number from `least` to `most`, the whole `word` quoted when
    // it is not. The least keeps a cylinder's pressures finite.
    bool positive(std::string_view text, std::string_view word, const char* what, double least, double most,
                  const char* unit, double* value)
    {
        if (!number(text, value) || !(*value > 0.0))
            return fail(std::string(what) + " must be a positive finite number, not " + quoted(word));
        // A number that is positive but out of bounds gets a message with the range: a fill of
        // 0.5bar is refused here, while 0bar or -5bar has already failed above.
        if (*value < least || *value > most)
            return fail(std::string(what) + " must be from " + shortest(least) + " to " + shortest(most) + " " +
                        unit + ", not " + quoted(word));
        return true;
    }

    // A pressure word: a positive number followed by `unit`.
    bool pressure(std::string_view word, const char* what, const char* unit, double most, double* value)
    {
        if (!endswith(word, unit))
            return fail(std::string(what) + " must be a pressure in " + unit + ", not " + quoted(word));
        // The unit is cut off before the number is read, while a message still quotes the whole
        // word: 200bar is read as 200.
        return positive(word.substr(0, word.size() - std::string_view(unit).size()), word, what, 1.0, most, unit,
                        value);
    }

    bool size(const std::vector<std::string_view>& w, cylinder* c)
    {
        std::string_view word = w[2];
        // The count is optional: 2x80cuft@3000psi gives count 2 and leaves 80cuft@3000psi to be
        // read below. Without an x the count keeps the value the cylinder came with.
        const std::size_t times = word.find('x');
        if (times != std::string_view::npos) {
            const std::string_view digits = word.substr(0, times);
            int count = 0;
            const auto [where, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
            const bool alldigits = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
            if (!alldigits || failed != std::errc() || where != digits.data() + digits.size() || count < 1 ||
                count > most_cylinders)
                return fail("cylinder count must be a whole number from 1 to " + std::to_string(most_cylinders) +
                            ", not " + quoted(word));
            c->count = count;
            word.remove_prefix(times + 1);
        }
        // The size text is rebuilt from the figures read, not copied from the words, so a count of
        // 1 drops out: 1x12l 200bar becomes 12l 200bar.
        const std::string prefix = c->count > 1 ? std::to_string(c->count) + "x" : "";
        const std::size_t at = word.find("cuft@");
        if (at != std::string_view::npos) {
            c->unit = pressureunit::psi;
            if (!positive(word.substr(0, at), w[2], "cylinder volume", 1.0, largest_cuft, "cuft", &c->cuft) ||
                !pressure(word.substr(at + 5), "rated pressure", "psi", highest_fill_psi, &c->rated))
                return false;
            c->fill = c->rated;
            if (w.size() == 4 && !pressure(w[3], "fill", "psi", highest_fill_psi, &c->fill))
                return false;
            // Checked once both pressures are within their own bounds: at 3000psi rated, 4500psi
            // is the highest fill taken. With no fill word the fill equals the rated pressure and
            // passes, so w.back() in the message is the fill word.
            if (c->fill > c->rated * highest_rated_share)
                return fail("fill must not be above " + shortest(highest_rated_share) + " times the rated " +
                            shortest(c->rated) + " psi, not " + quoted(w.back()));
            c->size = prefix + shortest(c->cuft) + "cuft@" + shortest(c->rated) + "psi";
            if (c->fill != c->rated)
                c->size += " " + shortest(c->fill) + "psi";
            return true;
        }
        // A bare l has no number before it, so it gets the message on the form of the size.
        if (!endswith(word, "l") || word.size() < 2)
            return fail("cylinder size must be [Nx]Ccuft@Rpsi or [Nx]Wl, not " + quoted(w[2]));
        c->unit = pressureunit::bar;
        if (!positive(word.substr(0, word.size() - 1), w[2], "water volume", 0.1, largest_litres, "l", &c->litres))
            return false;
        // The litre form names no rated pressure to fall back on, so here the fill word is
        // required, where the cuft form may leave it out.
        if (w.size() != 4)
            return fail("a cylinder of " + quoted(w[2]) + " needs its fill in bar: cylinder S [Nx]Wl Pbar");
        if (!pressure(w[3], "fill", "bar", highest_fill_bar, &c->fill))
            return false;
        c->size = prefix + shortest(c->litres) + "l " + shortest(c->fill) + "bar";
        return true;
    }

    bool cylinderline(const std::vector<std::string_view>& w, gasdirective* d)
    {
        if (w.size() != 3 && w.size() != 4)
            return fail(cylinderusage);
        if (w[1].size() != 1 || w[1][0] < 'a' || w[1][0] > 'i')
            return fail("gas must be a letter from a to i, not " + quoted(w[1]));
        d->what = gasdirective::kind::cylinder;
        d->set.slot = w[1][0] - 'a';
        return size(w, &d->set);
    }

    bool reserveline(const std::vector<std::string_view>& w, gasdirective* d)
    {
        if (w.size() != 2)
            return fail("usage: reserve thirds|halves|none");
        d->what = gasdirective::kind::reserve;
        if (w[1] == "thirds")
            d->reserve = reservekind::thirds;
        else if (w[1] == "halves")
            d->reserve = reservekind::halves;
        else if (w[1] == "none")
            d->reserve = reservekind::none;
        else
            return fail("reserve must be thirds, halves or none, not " + quoted(w[1]));
        return true;
    }

    bool mingasline(const std::vector<std::string_view>& w, gasdirective* d)
    {
        if (w.size() != 3)
            return fail("usage: mingas FACTOR MINUTES");
        d->what = gasdirective::kind::mingas;
        // A factor below 1 would keep back less than the ascent itself breathes.
        if (!number(w[1], &d->rule.factor) || !(d->rule.factor >= 1.0 && d->rule.factor <= 10.0))
            return fail("mingas FACTOR must be a number from 1 to 10, not " + quoted(w[1]));
        if (!number(w[2], &d->rule.minutes) || !(d->rule.minutes >= 0.0 && d->rule.minutes <= 60.0))
            return fail("mingas MINUTES must be a number from 0 to 60, not " + quoted(w[2]));
        return true;
    }
};

}  // namespace

bool gasdirectivename(std::string_view name)
{
    return name == "cylinder" || name == "reserve" || name == "mingas";
}

bool readgasdirective(const std::vector<std::string_view>& words, int line, gasdirective* out, std::string* error)
{
    reader r;
    gasdirective d;
    d.set.line = line;
    // A name other than cylinder or reserve is read as mingas, and words[0] is taken without a
    // check, so words must not be empty and must begin with a name that gasdirectivename accepts.
    const bool ok = words[0] == "cylinder" ? r.cylinderline(words, &d)
                    : words[0] == "reserve" ? r.reserveline(words, &d)
                                            : r.mingasline(words, &d);
    if (!ok) {
        *error = r.error;
        return false;
    }
    *out = d;
    return true;
}

}  // namespace planfile
